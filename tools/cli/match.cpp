#include "match.h"

#include <cstdio>
#include <memory>
#include <random>
#include <vector>

#include "engine/board.h"
#include "control/computermove.h"
#include "solver/database_key.h"
#include "control/game.h"
#include "engine/hashtable.h"
#include "solver/solver.h"

namespace trevalk {
namespace {

// The perfect opponent: exact scores from eight pieces on, database signs before.
class PerfectOpponent {
  public:
    PerfectOpponent(const std::string& databasePath, uint32_t seed) : random_(seed) {
        std::string error;
        if (!databasePath.empty() && table_.Load(databasePath, error)) {
            solver_.SetEightPieceOracle(solver::MakeEightPieceOracle(table_));
        } else if (!databasePath.empty()) {
            std::fprintf(stderr, "trevalk-cli: opponent without database: %s\n", error.c_str());
        }
    }

    // A column 1..7 of best score for the side to move in the position of moves.
    int ChooseMove(const std::string& moves) {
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

std::unique_ptr<PerfectOpponent> opponent;

// Plays column (1..7) for the side to move through the game rules.
void PlayColumn(Engine& engine, GameRecord& game, int column) {
    RecordMove(engine, game, column - 1, LandingRow(engine.pos, column - 1));
}

std::string MovesSoFar(const Position& pos, const GameRecord& game) {
    std::string moves;
    for (int i = 0; i < pos.moveCount; ++i) moves += static_cast<char>('0' + game.moveList[i][0]);
    return moves;
}

}  // namespace

ComputerMoveResult PlayComputerMove(Engine& engine, GameRecord& game, PlainUi& ui,
                                    Prover* prover, const MatchOptions& options) {
    const std::string before = MovesSoFar(engine.pos, game);
    Stopwatch clock;
    const ComputerMoveResult result = ComputerMove(engine, ui, options.limits, clock, prover);
    if (result.played) PlayColumn(engine, game, result.column);
    if (options.logMoveTimes && result.played) {
        const uint64_t allowance = options.limits.noLimit ? 0 : options.limits.timePerMoveMs;
        std::fprintf(stderr, "TIME %s %u %llu %u %d\n", before.empty() ? "-" : before.c_str(),
                     result.milliseconds, static_cast<unsigned long long>(allowance),
                     result.proofMilliseconds, result.proven ? 1 : 0);
    }
    return result;
}

int PlayOut(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
            const MatchOptions& options, std::string& moves) {
    const Position& pos = engine.pos;
    if (!opponent) opponent = std::make_unique<PerfectOpponent>(options.databasePath, options.seed);
    const bool computerYellow = pos.yellowToMove;
    ClearHashTable(engine, false);
    while (!game.gameOver && pos.moveCount < 42) {
        if (pos.yellowToMove == computerYellow) {
            engine.flags = ComputationFlags{};
            if (!PlayComputerMove(engine, game, ui, prover, options).played) break;
        } else {
            PlayColumn(engine, game, opponent->ChooseMove(MovesSoFar(pos, game)));
        }
    }
    moves = MovesSoFar(pos, game);
    if (!game.gameOver) return 0;
    // The side that made the last move completed four.
    const bool yellowWon = !pos.yellowToMove;
    return yellowWon == computerYellow ? 1 : -1;
}

MatchTally PlayMatch(Engine& engine, GameRecord& game, PlainUi& ui, Prover* prover,
                     const MatchOptions& options) {
    MatchTally tally;
    for (int i = 1; i <= options.games; ++i) {
        SetupGame(engine, game, "");
        std::string moves;
        if (!options.computerYellow) {
            // The opponent opens.
            if (!opponent)
                opponent = std::make_unique<PerfectOpponent>(options.databasePath, options.seed);
            PlayColumn(engine, game, opponent->ChooseMove(""));
        }
        const int result = PlayOut(engine, game, ui, prover, options, moves);
        const char* text = result > 0 ? "won" : result < 0 ? "lost" : "drawn";
        (result > 0 ? tally.won : result < 0 ? tally.lost : tally.drawn) += 1;
        std::printf("GAME %d %s %s\n", i, text, moves.c_str());
        std::fflush(stdout);
    }
    std::printf("WON %d DRAWN %d LOST %d\n", tally.won, tally.drawn, tally.lost);
    return tally;
}

}  // namespace trevalk
