// Position files (".4gp"): a start marker digit and then one column digit 1..7 per move,
// no separators. A position is saved as the moves that led to it and loaded by replaying
// them from the empty board. Free of Qt: the window reads and writes the bytes and draws.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "control/game.h"
#include "engine/engine.h"

namespace trevalk {

// The bytes of a position file that count: the marker and at most 42 moves.
inline constexpr size_t kPositionFileBytes = 1 + 42;

// The file bytes of the game position: the start marker and the move list's columns.
std::string PositionFileBytes(const Position& pos, const GameRecord& game);

// Replays the moves of a position file's bytes into the game, which the caller has
// emptied (pos and game are what playMove changes). Every move is checked before it
// touches the board: the marker must be a digit and each further byte a column digit 1..7
// whose column has room. For each move playMove(c, r) records it (column c = 0..6,
// display row r = 0..5).
// Bytes after a line of four or a full board are ignored, and so is white space (blanks,
// tabs, CR, LF) at the end. False at the first bad byte; the moves before it stay on the
// board. Empty bytes are an empty game.
bool ReplayPositionFile(const Position& pos, const GameRecord& game, std::string_view bytes,
                        const std::function<void(int32_t c, int32_t r)>& playMove);

}  // namespace trevalk
