#include "forced.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <thread>

#include "solver/solver.h"

namespace trevalk::makedb {

std::vector<Pieces> ForcedPositions(const std::vector<Pieces>& others) {
    std::vector<Pieces> forced;
    for (const Pieces& pieces : others) {
        if (!HasPlayableWin(pieces, pieces.yellow) && HasPlayableWin(pieces, pieces.red))
            forced.push_back(pieces);
    }
    return forced;
}

namespace {

solver::Position ToSolverPosition(const Pieces& pieces) {
    int cells[solver::kWidth][solver::kHeight] = {};
    for (int column = 0; column < kBoardColumns; ++column) {
        for (int height = 0; height < kBoardHeight; ++height) {
            const uint64_t bit = SquareBit(column, height);
            cells[column][height] = (pieces.yellow & bit) != 0 ? 1
                                    : (pieces.red & bit) != 0  ? -1
                                                               : 0;
        }
    }
    // The positions come from legal play, so they are always valid.
    return *solver::PositionFromCells(cells);
}

}  // namespace

std::vector<DatabaseLine> SolveForced(const std::vector<Pieces>& positions, int threads) {
    std::vector<DatabaseLine> lines(positions.size());
    std::vector<std::unique_ptr<solver::Solver>> solvers;
    solvers.push_back(std::make_unique<solver::Solver>(24));
    for (int i = 1; i < threads; ++i)
        solvers.push_back(
            std::make_unique<solver::Solver>(solver::Solver::SharingTableWith(*solvers[0])));
    std::atomic<size_t> next{0};
    std::atomic<size_t> done{0};
    const auto start = std::chrono::steady_clock::now();
    const auto work = [&](solver::Solver& s) {
        for (size_t i = next++; i < positions.size(); i = next++) {
            const int value = s.Solve(ToSolverPosition(positions[i]), true, false);
            lines[i].pieces = positions[i];
            lines[i].result = value > 0 ? kWin : value < 0 ? kLoss : kDraw;
            lines[i].lineNumber = static_cast<int>(i) + 1;
            const size_t count = ++done;
            if (count % 500 == 0) {
                const double seconds =
                    std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
                std::fprintf(stderr, "  %zu of %zu solved, %.0f s\n", count, positions.size(),
                             seconds);
            }
        }
    };
    std::vector<std::thread> pool;
    for (int i = 1; i < threads; ++i) pool.emplace_back(work, std::ref(*solvers[i]));
    work(*solvers[0]);
    for (std::thread& t : pool) t.join();
    return lines;
}

}  // namespace trevalk::makedb
