#include "inputline.h"

#include "control/game.h"

namespace trevalk {

InputLine SetUpInputLine(Engine& engine, GameRecord& game, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view moves = line.substr(0, line.find_first_of(" \t"));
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
