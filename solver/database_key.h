// Keys of eight-piece positions in the engine's eight-piece database.
//
// The key is defined by the engine, and the solver does not share code with the engine, so
// the solver program takes these functions from database_key.cpp, which the engine provides.
#pragma once

#include <cstdint>

#include "solver/solver.h"

namespace trevalk::solver {

// False while database_key.cpp is the placeholder that computes no keys.
bool EightPieceKeysAvailable();

// cells[column][rowFromBottom]: +1 a piece of the first player, -1 of the second, 0 empty.
// The position has exactly 8 pieces.
uint32_t EightPieceLockKey(const int cells[7][6]);
// Key of the left-right mirror image of the same position.
uint32_t EightPieceMirrorKey(const int cells[7][6]);

// An eight-piece oracle that looks positions up in table under the engine's keys. The
// table must outlive the oracle.
EightPieceOracle MakeEightPieceOracle(const EightPieceTable& table);

}  // namespace trevalk::solver
