// Game-theoretic analysis of the game position: a forced win or loss of the side to
// move, and a verdict (optionally the exact result) for every column. Short passes of the
// engine's exact mode (the static evaluation off, so only proven results count) come
// first; the exact solver proves whatever they leave open, on every core (proof.h).
#pragma once

#include <array>
#include <cstdint>

#include "control/proof.h"
#include "control/searchui.h"
#include "control/stopwatch.h"
#include "engine/engine.h"

namespace trevalk {

// Verdict per column 1..7 (index 0..6): '+' won, '-' lost, '=' a proven draw, '%' full,
// '?' not decided (cancelled).
using ColumnVerdicts = std::array<char, 7>;

struct Rating {
    ColumnVerdicts verdicts{};
    // With exact scores: each column's score in the solver's convention (positive: won,
    // 22 minus the winner's pieces at its four; 0 a draw; negative: lost), where proven.
    ColumnScores scores{};
};

// Rates every column, showing the verdicts in the seven value fields of the display; with
// exactScores the fields then show the distance as well ("+N": the side to move wins
// with its N-th disc from here, "-N": the opponent wins with its N-th disc).
Rating RateColumns(Engine& engine, SearchUi& ui, Prover& prover, bool exactScores);

inline ColumnVerdicts RateAllMoves(Engine& engine, SearchUi& ui, Prover& prover) {
    return RateColumns(engine, ui, prover, false).verdicts;
}

// The field text of a column's exact score: "+N", "-N" or "=" (see RateColumns), for
// a position with `pieces` pieces.
std::string ExactScoreText(int score, int pieces);

struct WinOrLossResult {
    bool found = false;  // a forced win (win mode) or a forced loss (loss mode)
    int32_t column = 0;  // win mode: a winning column 1..7
    int32_t value = 0;   // the value found: >= 950 won, <= -950 lost, 0 otherwise
    bool cancelled = false;
};

// Proves a win (win mode) or a loss (loss mode) of the side to move, or that there is
// none: a short narrow-window search of the whole position, then proofs of the columns.
// clock is started with the search and times it.
WinOrLossResult LookForWinOrLoss(Engine& engine, SearchUi& ui, Stopwatch& clock, Prover& prover,
                                 bool winMode);

}  // namespace trevalk
