/*
 * Copies the engine board into the solver's cell grid, which the solver either turns into its
 * position or rejects.
 */
#include "control/solverposition.h"

namespace trevalk {

std::optional<solver::Position> SolverPosition(const Position& pos) {
    int cells[solver::kWidth][solver::kHeight];
    for (int32_t c = 1; c <= 7; ++c)
        for (int32_t row = 1; row <= 6; ++row) {
            const int32_t piece = pos.board[c][row];
            // Board row 6 is the bottom, so it maps to cell row 0.
            cells[c - 1][6 - row] = piece == kYellow ? 1 : piece == kRed ? -1 : 0;
        }
    return solver::PositionFromCells(cells);
}

}  // namespace trevalk
