// The computer's move: an immediate win, a forced block, a book move, or an iteratively
// deepened search under the time per move, with aspiration and null windows at the root
// and a retry without the book when the book leads into a lost line.
#pragma once

#include <cstdint>

#include "engine/engine.h"
#include "control/levels.h"
#include "control/proof.h"
#include "control/searchui.h"

namespace trevalk {

struct ComputerMoveResult {
    bool played = false;
    int32_t column = 0;  // 1..7
    int32_t value = 0;
    uint32_t depth = 0;  // iteration depth reached (0: no search)
    uint64_t nodes = 0;
    uint32_t milliseconds = 0;
    // The root proofs decided the position: the search chose among the moves of the best
    // proven result, and value is that result (see RootProof::ValueOf).
    bool proven = false;
    uint32_t proofMilliseconds = 0;  // time the root proofs took
};

// The time the computer may use for a move.
struct MoveLimits {
    uint64_t timePerMoveMs = 10000;
    bool noLimit = false;  // only a cancel or a move-now request ends the search
    // The playing strength (levels.h); a lower level ignores the time and the prover and
    // draws its choices from levelRandom, which the caller owns.
    int level = kFullStrengthLevel;
    LevelRandom* levelRandom = nullptr;
};

// Chooses and plays the move of the side to move in the game position through
// ui.PlayMove. Nothing happens in the two-persons mode, on a full board, during the win
// blink or after a line of four. Cancelling (abortSearch) plays nothing; a move-now
// request (abortSearch with moveNowRequested) plays the best move found so far.
// With a prover, the exact solver first tries to prove every root move within a share of
// the time (rootproof.h); when it decides the position, the search only chooses among the
// moves that keep the best proven result. Without one the search decides alone.
ComputerMoveResult ComputerMove(Engine& engine, SearchUi& ui, const MoveLimits& limits,
                                Prover* prover = nullptr);

}  // namespace trevalk
