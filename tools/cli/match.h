// The computer against a perfect opponent: the reference solver, which picks at random
// among its moves of best exact score (in the first eight moves among those of best
// win/draw/loss value, taken from the eight-piece database).
#pragma once

#include <cstdint>
#include <string>

#include "control/computermove.h"
#include "control/game.h"
#include "control/plainui.h"

namespace trevalk {

struct MatchOptions {
    int games = 10;
    bool computerYellow = true;
    uint32_t seed = 1;
    std::string databasePath;   // book.4bk for the opponent's first moves
    MoveLimits limits;          // the computer's time per move
    bool logMoveTimes = false;  // a line on standard error per computer move (see --log-times)
};

struct MatchTally {
    int won = 0;
    int drawn = 0;
    int lost = 0;
};

// Plays the games, printing "GAME i RESULT MOVES" per game; RESULT is won, drawn or lost
// from the computer's side.
// prover: the root proofs of the computer's moves, or nullptr for the search alone.
MatchTally PlayMatch(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
                     const MatchOptions& options);

// Plays the computer against the perfect opponent from the position of a move string;
// returns +1 when the computer (the side to move) wins, 0 for a draw, -1 for a loss, and
// the moves of the game in moves.
int PlayOut(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
            const MatchOptions& options, std::string& moves);

// Chooses and records the computer's move in the game position; with logMoveTimes, writes
// "TIME MOVES MS ALLOWANCE PROOF_MS PROVEN" to standard error (the position before the
// move, the milliseconds used, the allowance, 0 without a limit, the time of the root
// proofs and 1 when they decided the position).
ComputerMoveResult PlayComputerMove(Engine& engine, GameRecord& game, PlainUi& ui,
                                    Prover* prover, const MatchOptions& options);

}  // namespace trevalk
