#include "inputline.h"

#include "control/game.h"

namespace trevalk {

InputLine SetUpInputLine(Engine& engine, GameRecord& game, std::string_view line) {
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string moves(line.substr(0, line.find_first_of(" \t")));
    InputLine result;
    result.shown = moves.empty() ? "-" : moves;
    for (const char m : moves) {
        if (m < '1' || m > '7') {
            NewGameRecord(engine, game);
            result.problem = "bad character in the move string";
            return result;
        }
    }
    if (!SetupGame(engine, game, moves))
        result.problem = "a column is full or a move follows four in a row";
    else if (game.gameOver)
        result.problem = "four in a row is already on the board";
    else if (engine.pos.moveCount >= 42)
        result.problem = "the board is full";
    return result;
}

}  // namespace trevalk
