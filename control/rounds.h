// Who plays which colour, and what follows from it at the end of a game and for a take
// back: against the computer a take back returns a whole round (the computer's reply and
// the person's move), so that the person keeps their colour; the end of a game is
// announced from the person's side ("You win") or, with two persons or none, by colour.
#pragma once

#include "control/movecheck.h"
#include "control/resultstally.h"

namespace trevalk {

struct Players {
    bool yellowIsPerson = true;
    bool redIsPerson = false;
    // One person against the computer: the person's colour is yellow when yellowIsPerson.
    bool AgainstComputer() const { return yellowIsPerson != redIsPerson; }
};

// How many of the movesOnBoard moves a take back removes: with two persons or none the
// last move; against the computer every move back to and with the person's last one (the
// computer's reply, if it made one, and the person's move), none when the person has not
// moved yet (the computer's opening move alone).
int MovesToTakeBack(const Players& players, int movesOnBoard);

// The language key of the end of a game: "YouWin", "YouLose" or "GameDrawn" against the
// computer, "YellowWins", "RedWins" or "GameDrawn" otherwise; "" for a game still open.
const char* EndOfGameKey(const Players& players, GameEnd end);

// The person's result of a game against the computer that ended as end; false when there
// is none to count (no game against the computer, or the game is open).
bool PersonResult(const Players& players, GameEnd end, GameResult& result);

}  // namespace trevalk
