// The computer against an opponent, game by game: the perfect opponent (the reference
// solver, which picks at random among its moves of best exact score, in the first eight
// moves among those of best win/draw/loss value taken from the eight-piece database), the
// blocker (an immediate win, else a block of the computer's immediate win, else a random
// legal move), the centre blocker (the same, but the free column nearest the centre instead
// of a random one), or a second engine at a level of its own.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "control/computermove.h"
#include "control/game.h"
#include "control/levels.h"
#include "control/plainui.h"

namespace trevalk {

enum class OpponentKind { Perfect, Blocker, CentreBlocker, Engine };

struct MatchOptions {
    int games = 10;
    bool computerYellow = true;     // the computer's colour in the first game
    bool alternateColours = false;  // the colours change sides game by game
    uint32_t seed = 1;
    std::string databasePath;  // book.4bk for the perfect opponent's first moves
    std::string dataFolder;    // the book files of an engine opponent
    int hashExponent = 21;     // the transposition table of an engine opponent
    MoveLimits limits;         // the computer's time per move and level
    OpponentKind opponent = OpponentKind::Perfect;
    int opponentLevel = kFullStrengthLevel;  // an engine opponent's level
    bool logMoveTimes = false;  // a line on standard error per computer move (see --log-times)
};

struct MatchTally {
    int won = 0;
    int drawn = 0;
    int lost = 0;
};

// The side that plays against the computer. It sees the game as a move string.
class Opponent {
  public:
    virtual ~Opponent() = default;
    // A column 1..7 for the side to move in the position of moves (an unfinished game).
    virtual int ChooseMove(const std::string& moves) = 0;
    // A new game or playout begins.
    virtual void NewGame() {}
};

// The opponent that options name, with its random choices seeded from options.seed.
// An engine opponent searches with settings (book, selectivity) and the time per move of
// options.limits; prover: the root proofs of a full-strength engine opponent, or nullptr.
std::unique_ptr<Opponent> MakeOpponent(const MatchOptions& options, const EngineSettings& settings,
                                       Prover* prover);

// A match: the computer's engine, game and window stand-in, its opponent and the
// generator of the computer's level choices, for as many games or playouts as asked.
class Match {
  public:
    // The opponent is the one options name, unless one is given.
    Match(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
          const MatchOptions& options, std::unique_ptr<Opponent> opponent = nullptr);
    // The options hold a pointer to the level generator: a match stays where it is made.
    Match(const Match&) = delete;
    Match& operator=(const Match&) = delete;

    // Plays the games, printing "GAME i RESULT MOVES" per game (RESULT is won, drawn or
    // lost from the computer's side) and the tally at the end.
    MatchTally Play();

    // Plays the computer (the side to move) against the opponent from the game position to
    // the end; returns +1 when the computer wins, 0 for a draw, -1 for a loss, and the
    // moves of the game in moves.
    int PlayOut(std::string& moves);

    // The computer's move in the game position (see PlayComputerMove).
    ComputerMoveResult ComputerTurn();

  private:
    Engine& engine_;
    GameRecord& game_;
    PlainUi& ui_;
    Prover* prover_;
    MatchOptions options_;
    LevelRandom levelRandom_;
    std::unique_ptr<Opponent> opponent_;
};

// The line on standard error for a computer move made from the position of the move string
// before (see --log-times).
void LogMoveTime(const std::string& before, const ComputerMoveResult& result,
                 const MoveLimits& limits);

// Chooses and records the computer's move in the game position; with logMoveTimes, writes
// "TIME MOVES MS ALLOWANCE PROOF_MS PROVEN" to standard error (the position before the
// move, the milliseconds used, the allowance, 0 without a limit, the time of the root
// proofs and 1 when they decided the position).
ComputerMoveResult PlayComputerMove(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
                                    const MoveLimits& limits, bool logMoveTimes);

}  // namespace trevalk
