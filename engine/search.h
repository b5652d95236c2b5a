// The game-tree search: negamax alpha-beta that follows threats from the last move,
// forces single replies (with an extension), ends nodes with two opponent threats as
// lost, probes the transposition table for the node and for its children, takes
// eight-piece positions from the database and book moves from the opening book, and
// hands leaves to a forced-move quiescence that ends in the static evaluation.
//
// Values, from the side to move: 1000 - P a four completed at ply P, P - 999 a loss to
// two threats, 0 a draw or a stopped search, +-850 (with noise) and 0 database results,
// 350 a book move, within +-450 the static evaluation, -1020 no move searched.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace trevalk {

// Value of the current position for colour to move, searched to the horizon. lastColumn
// is the column of the move that produced the position (its top piece is taken as the
// last move played). Board, freeRow, keys, ply and horizon are as before on return.
int32_t Search(Engine& engine, int32_t colour, int32_t alpha, int32_t beta, int32_t lastColumn);

// The leaf search: plays forced replies until no playable threat is left, then scores
// the position with Evaluate().
int32_t QuiesceThreats(Engine& engine, int32_t colour, int32_t lastColumn);

// Sorts the first count slots of the move order at ply by descending score; equal
// scores keep their order.
void SortRootList(SearchTables& tables, uint32_t ply, int32_t count);

}  // namespace trevalk
