/*
 * Derives from which colours persons play how many moves a take back removes and how a finished
 * game is announced; against the computer a colour's result becomes the person's.
 */
#include "control/rounds.h"

namespace trevalk {

int MovesToTakeBack(const Players& players, int movesOnBoard) {
    if (movesOnBoard <= 0) return 0;
    if (!players.AgainstComputer()) return 1;
    // Move k (from 1) is yellow's when k is odd.
    const auto isPersons = [&players](int move) {
        return (move % 2 == 1) ? players.yellowIsPerson : players.redIsPerson;
    };
    if (isPersons(movesOnBoard)) return 1;
    // The last move is the computer's, so it goes with the person's move before it; a single move
    // is the computer's opening, so nothing goes. Example: 5 moves, person red: move 5 is
    // yellow's, giving 2.
    return movesOnBoard >= 2 ? 2 : 0;
}

const char* EndOfGameKey(const Players& players, GameEnd end) {
    GameResult result;
    if (PersonResult(players, end, result))
        return result == GameResult::Won    ? "YouWin"
               : result == GameResult::Lost ? "YouLose"
                                            : "GameDrawn";
    return GameEndKey(end);
}

bool PersonResult(const Players& players, GameEnd end, GameResult& result) {
    if (!players.AgainstComputer() || end == GameEnd::Open) return false;
    if (end == GameEnd::Draw) {
        result = GameResult::Drawn;
    } else {
        const bool yellowWon = end == GameEnd::YellowWins;
        // Yellow winning is the person's win exactly when the person has yellow.
        result = yellowWon == players.yellowIsPerson ? GameResult::Won : GameResult::Lost;
    }
    return true;
}

}  // namespace trevalk
