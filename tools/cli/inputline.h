// One line of trevalk-cli's standard input: a move string (the columns played from the
// empty board, digits 1 to 7, yellow first); the rest of the line from the first blank,
// tab or carriage return on is ignored (as trevalk-solver does), and an empty line is the
// empty board.
#pragma once

#include <string>
#include <string_view>

#include "control/game.h"
#include "engine/engine.h"

namespace trevalk {

struct InputLine {
    std::string shown;  // the move string as printed: "-" for the empty board
    // None when the line is a legal unfinished position.
    MoveStringProblem problem = MoveStringProblem::None;
};

// Sets up the game position of the line (the empty board for an invalid one) and says
// why it is not a legal unfinished position, if it is not.
InputLine SetUpInputLine(Engine& engine, GameRecord& game, std::string_view line);

}  // namespace trevalk
