#include "inputline.h"

#include "control/game.h"

namespace trevalk {

InputLine SetUpInputLine(Engine& engine, GameRecord& game, std::string_view line) {
    // The move string ends at the first blank, tab or carriage return (a Windows line end
    // or a stray one in the line), as trevalk-solver reads it.
    const std::string_view moves = line.substr(0, line.find_first_of(" \t\r"));
    InputLine result;
    result.shown = moves.empty() ? "-" : std::string(moves);
    if (moves.empty()) {
        NewGameRecord(engine, game);
        return result;
    }
    result.problem = SetUpMoveString(engine, game, moves);
    if (result.problem != MoveStringProblem::None) NewGameRecord(engine, game);
    return result;
}

}  // namespace trevalk
