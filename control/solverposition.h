// The game position as the exact solver sees it.
#pragma once

#include <optional>

#include "engine/board.h"
#include "solver/solver.h"

namespace trevalk {

// The game position for the solver (yellow began), or nothing when the board is not a
// position of a game in progress.
std::optional<solver::Position> SolverPosition(const Position& pos);

}  // namespace trevalk
