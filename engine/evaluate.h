// Static evaluation of quiet positions by the threats on squares that cannot be played
// yet, scored with the parity rule: a threat on row 2 or 4 (the 3rd and 5th rows from the
// bottom) is good for the colour that began, one on row 1, 3 or 5 for the other colour.
#pragma once

#include <cstdint>

#include "engine/engine.h"

namespace trevalk {

// Score of the current position from yellow's side; 0 while evalDisabled is set. While
// the game position has fewer than 9 pieces it carries noise of -12..+12.
int32_t Evaluate(Engine& engine);

// Would a piece of colour on the empty square make three of a horizontal or diagonal
// window of four that lies on the board and whose fourth square is empty?
bool MakesThreat(const Position& pos, int32_t column, int32_t row, int32_t colour);

}  // namespace trevalk
