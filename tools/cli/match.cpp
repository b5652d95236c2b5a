/*
 * Plays computer moves against an opponent, either to the end of one game from a given position or
 * over a series of games from the empty board, and prints the results. Match holds references to
 * the caller's engine, game record and display, and makes moves on them through the computer-move
 * routine and an Opponent. Each opponent returns a column from 1 to 7 for a move string. The
 * opponent is built by MakeOpponent unless one is passed in. An opponent's NewGame is called
 * before each game it plays.
 */
#include "match.h"

#include <algorithm>
#include <cstdio>
#include <random>
#include <utility>
#include <vector>

#include "control/bookfiles.h"
#include "control/computermove.h"
#include "control/game.h"
#include "engine/board.h"
#include "engine/hashtable.h"
#include "solver/database_key.h"
#include "solver/solver.h"

namespace trevalk {
namespace {

// Seeds of the two sides' generators differ, so that two engines at one level do not
// mirror each other's choices.
constexpr uint32_t kOpponentSeedMix = 0x5bd1e995u;

// The perfect opponent: exact scores from eight pieces on, database signs before.
class PerfectOpponent : public Opponent {
  public:
    // An empty path loads nothing and prints nothing. A path whose table fails to load prints the
    // error, and the solver then plays without the eight-piece oracle.
    PerfectOpponent(const std::string& databasePath, uint32_t seed) : random_(seed) {
        std::string error;
        if (!databasePath.empty() && table_.Load(databasePath, error)) {
            solver_.SetEightPieceOracle(solver::MakeEightPieceOracle(table_));
        } else if (!databasePath.empty()) {
            std::fprintf(stderr, "trevalk-cli: opponent without database: %s\n", error.c_str());
        }
    }

    // Picks uniformly among the columns of the highest exact score, numbered 1 to 7. best starts
    // at the full-column score, so full columns tie at most with it. For example, scores {-2, 3,
    // 3, -1, -1, -1, -1} give choices {2, 3}.
    int ChooseMove(const std::string& moves) override {
        const auto parsed = solver::ParseMoves(moves);
        const auto scores = solver_.AnalyzeMoves(*parsed.position);
        int best = solver::kFullColumnScore;
        for (int s : scores) best = std::max(best, s);
        std::vector<int> choices;
        for (int c = 0; c < 7; ++c)
            if (scores[c] == best) choices.push_back(c + 1);
        return choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random_)];
    }

  private:
    solver::Solver solver_;
    solver::EightPieceTable table_;
    std::mt19937 random_;
};

// The blocker: completes four when it can, else fills the square where the other side
// would complete four, else plays a random legal column.
class BlockerOpponent : public Opponent {
  public:
    explicit BlockerOpponent(uint32_t seed) : random_(seed) {}

    // A freeRow of 0 marks a full column, and freeRow is indexed by column number 1 to 7. Its own
    // colour is tried before -own, so a win is always taken before a block. Otherwise it plays a
    // uniformly random legal column.
    int ChooseMove(const std::string& moves) override {
        Position pos{};
        SetupPosition(pos, moves.c_str());
        const int32_t own = pos.yellowToMove ? kYellow : kRed;
        std::vector<int> legal;
        for (int32_t c = 1; c <= 7; ++c)
            if (pos.freeRow[c] != 0) legal.push_back(c);
        for (const int32_t colour : {own, -own})
            for (const int c : legal)
                if (WinsAt(pos, c, pos.freeRow[c], colour)) return c;
        return legal[std::uniform_int_distribution<size_t>(0, legal.size() - 1)(random_)];
    }

  private:
    std::mt19937 random_;
};

// The centre blocker: completes four when it can, else fills the square where the other
// side would complete four, else plays the free column nearest the centre (of two at the
// same distance, one at random). It stacks the centre column first, as beginners do, and
// so builds threats there that a weak searcher overlooks.
class CentreBlockerOpponent : public Opponent {
  public:
    explicit CentreBlockerOpponent(uint32_t seed) : random_(seed) {}

    // The search widens from the centre column. At distance 0 both candidates are column 4, and
    // the find keeps it once. At distance 1 the candidates are 3 and 5, and at 2 they are 2 and 6.
    // It returns 1 only when every column is full.
    int ChooseMove(const std::string& moves) override {
        Position pos{};
        SetupPosition(pos, moves.c_str());
        const int32_t own = pos.yellowToMove ? kYellow : kRed;
        for (const int32_t colour : {own, -own})
            for (int32_t c = 1; c <= 7; ++c)
                if (pos.freeRow[c] != 0 && WinsAt(pos, c, pos.freeRow[c], colour)) return c;
        for (int32_t distance = 0; distance <= 3; ++distance) {
            std::vector<int> nearest;
            for (const int32_t c : {4 - distance, 4 + distance})
                if (pos.freeRow[c] != 0 &&
                    std::find(nearest.begin(), nearest.end(), c) == nearest.end())
                    nearest.push_back(c);
            if (!nearest.empty())
                return nearest[std::uniform_int_distribution<size_t>(0,
                                                                     nearest.size() - 1)(random_)];
        }
        return 1;
    }

  private:
    std::mt19937 random_;
};

// A second engine with its own tables, game record and window stand-in, at a level of
// its own.
class EngineOpponent : public Opponent {
  public:
    // Its settings come from the computer's engine. The book files go into its own engine, with a
    // report that is thrown away. Its limits copy the computer's but take opponentLevel and point
    // levelRandom at its own generator.
    EngineOpponent(const MatchOptions& options, const EngineSettings& settings, Prover* prover)
        : ui_(engine_),
          prover_(prover),
          limits_(options.limits),
          random_(options.seed ^ kOpponentSeedMix) {
        engine_.settings = settings;
        // The files were checked and any bad one named when the program started.
        DataFileReport alreadyNamed;
        if (!options.dataFolder.empty())
            LoadCheckedBook(engine_.bookData, options.dataFolder, alreadyNamed);
        AllocateHashTable(engine_, options.hashExponent);
        limits_.level = options.opponentLevel;
        limits_.levelRandom = &random_;
    }

    // Clears its own table at the start of each game.
    void NewGame() override { ClearHashTable(engine_, false); }

    // Rebuilds its game from the move string each turn and clears the computation flags before the
    // search. When the search plays nothing, it falls back to the first non-full column, or to 1
    // if all are full.
    int ChooseMove(const std::string& moves) override {
        SetupGame(engine_, game_, moves);
        engine_.flags = ComputationFlags{};
        Stopwatch clock;
        const ComputerMoveResult result = ComputerMove(engine_, ui_, limits_, clock, prover_);
        if (result.played) return result.column;
        for (int32_t c = 1; c <= 7; ++c)
            if (engine_.pos.freeRow[c] != 0) return c;
        return 1;
    }

  private:
    Engine engine_;
    GameRecord game_{};
    PlainUi ui_;
    Prover* prover_;
    MoveLimits limits_;
    LevelRandom random_;
};

}  // namespace

// The engine opponent shares the prover only at a fullStrength level; the other levels search
// without proofs. Perfect, and any kind not listed, reaches the PerfectOpponent after the switch.
std::unique_ptr<Opponent> MakeOpponent(const MatchOptions& options, const EngineSettings& settings,
                                       Prover* prover) {
    switch (options.opponent) {
        case OpponentKind::Blocker:
            return std::make_unique<BlockerOpponent>(options.seed);
        case OpponentKind::CentreBlocker:
            return std::make_unique<CentreBlockerOpponent>(options.seed);
        case OpponentKind::Engine:
            return std::make_unique<EngineOpponent>(
                options, settings, LevelOf(options.opponentLevel).fullStrength ? prover : nullptr);
        case OpponentKind::Perfect:
            break;
    }
    return std::make_unique<PerfectOpponent>(options.databasePath, options.seed);
}

// Writes - for the empty board, and an allowance of 0 when there is no time limit.
void LogMoveTime(const std::string& before, const ComputerMoveResult& result,
                 const MoveLimits& limits) {
    const uint64_t allowance = limits.noLimit ? 0 : limits.timePerMoveMs;
    std::fprintf(stderr, "TIME %s %u %llu %u %d\n", before.empty() ? "-" : before.c_str(),
                 result.milliseconds, static_cast<unsigned long long>(allowance),
                 result.proofMilliseconds, result.proven ? 1 : 0);
}

// The move string is taken before the search. The column, from 1 to 7, is played and logged only
// when the search played a move.
ComputerMoveResult PlayComputerMove(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
                                    const MoveLimits& limits, bool logMoveTimes) {
    const std::string before = MoveString(engine.pos, game);
    Stopwatch clock;
    const ComputerMoveResult result = ComputerMove(engine, ui, limits, clock, prover);
    if (result.played) PlayColumn(engine, game, result.column);
    if (logMoveTimes && result.played) LogMoveTime(before, result, limits);
    return result;
}

// options_.limits.levelRandom points at this object's own levelRandom_, so the limits stay valid
// only while this Match lives.
Match::Match(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
             const MatchOptions& options, std::unique_ptr<Opponent> opponent)
    : engine_(engine),
      game_(game),
      ui_(ui),
      prover_(prover),
      options_(options),
      levelRandom_(options.seed),
      opponent_(opponent ? std::move(opponent) : MakeOpponent(options, engine.settings, prover)) {
    options_.limits.levelRandom = &levelRandom_;
}

ComputerMoveResult Match::ComputerTurn() {
    return PlayComputerMove(engine_, game_, ui_, prover_, options_.limits, options_.logMoveTimes);
}

// The computer plays the colour to move at the start. pos refers to engine_.pos, so each
// PlayColumn advances it. The loop ends when the game is over, the board holds 42 pieces, or the
// computer plays nothing. The result is 1 for a computer win, -1 for a loss, and 0 otherwise. For
// example, if yellow's move ends the game, yellowToMove is false and yellowWon is true.
int Match::PlayOut(std::string& moves) {
    const Position& pos = engine_.pos;
    const bool computerYellow = pos.yellowToMove;
    ClearHashTable(engine_, false);
    opponent_->NewGame();
    while (!game_.gameOver && pos.moveCount < 42) {
        if (pos.yellowToMove == computerYellow) {
            engine_.flags = ComputationFlags{};
            if (!ComputerTurn().played) break;
        } else {
            PlayColumn(engine_, game_, opponent_->ChooseMove(MoveString(pos, game_)));
        }
    }
    moves = MoveString(pos, game_);
    if (!game_.gameOver) return 0;
    // The side that made the last move completed four.
    const bool yellowWon = !pos.yellowToMove;
    return yellowWon == computerYellow ? 1 : -1;
}

// Each game starts from the empty board. With alternate colours the even games swap; for example,
// --computer red gives red in game 1 and yellow in game 2. When the computer is red, the opponent
// opens. The flush after each game line lets a reader follow a long match as it runs.
MatchTally Match::Play() {
    MatchTally tally;
    for (int i = 1; i <= options_.games; ++i) {
        SetupGame(engine_, game_, "");
        const bool computerYellow = options_.alternateColours && i % 2 == 0
                                        ? !options_.computerYellow
                                        : options_.computerYellow;
        if (!computerYellow) {
            // The opponent opens.
            opponent_->NewGame();
            PlayColumn(engine_, game_, opponent_->ChooseMove(""));
        }
        std::string moves;
        const int result = PlayOut(moves);
        const char* text = result > 0 ? "won" : result < 0 ? "lost" : "drawn";
        (result > 0 ? tally.won : result < 0 ? tally.lost : tally.drawn) += 1;
        std::printf("GAME %d %s %s\n", i, text, moves.c_str());
        std::fflush(stdout);
    }
    std::printf("WON %d DRAWN %d LOST %d\n", tally.won, tally.drawn, tally.lost);
    return tally;
}

}  // namespace trevalk
