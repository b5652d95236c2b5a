// The computer's move: an immediate win, a forced block, a book move, or an iteratively
// deepened search under the time per move, with aspiration and null windows at the root
// and a retry without the book when the book leads into a lost line.
#pragma once

#include <cstdint>

#include "control/levels.h"
#include "control/proof.h"
#include "control/searchui.h"
#include "control/stopwatch.h"
#include "engine/engine.h"

namespace trevalk {

struct ComputerMoveResult {
    bool played = false;  // a column was chosen (not cancelled); the caller plays it
    int32_t column = 0;   // 1..7
    int32_t value = 0;
    uint32_t depth = 0;  // iteration depth reached (0: no search)
    uint64_t nodes = 0;
    uint32_t milliseconds = 0;
    // The root proofs decided the position: the search chose among the moves of the best
    // proven result, and value is that result (see RootProof::ValueOf).
    bool proven = false;
    uint32_t proofMilliseconds = 0;  // time the root proofs took within their share
};

// The time the computer may use for a move, and how it shows that it thinks.
struct MoveLimits {
    uint64_t timePerMoveMs = 10000;
    bool noLimit = false;  // only a cancel or a move-now request ends the search
    // The computer plays both sides: the board keeps its cursor while it thinks.
    bool computerPlaysBothSides = false;
    // Two persons play: a cancelled move leaves the status line as it is.
    bool twoPersons = false;
    // The playing strength (levels.h); a lower level ignores the time and the prover and
    // draws its choices from levelRandom, which the caller owns.
    int level = kFullStrengthLevel;
    LevelRandom* levelRandom = nullptr;
};

// Chooses the move of the side to move in the engine's position and returns its column;
// the caller records and draws it (the position is left as it was). The caller asks only
// while the game goes on, not after a line of four; on a full board nothing happens.
// Cancelling (abortSearch) chooses nothing; a move-now request
// (abortSearch with moveNowRequested) chooses the best move found so far. clock is
// started with the move and times it (the display may read it meanwhile).
// With a prover, the exact solver first tries to prove every root move within a share of
// the time (rootproof.h); when it decides the position, the search only chooses among the
// moves that keep the best proven result. Without one the search decides alone.
ComputerMoveResult ComputerMove(Engine& engine, SearchUi& ui, const MoveLimits& limits,
                                Stopwatch& clock, Prover* prover = nullptr);

}  // namespace trevalk
