// Take back by rounds against the computer, and the end of a game from the person's side.
#include "control/rounds.h"

#include <gtest/gtest.h>

#include <string>

namespace trevalk {
namespace {

// Players holds one flag per side, yellow first and red second, set where a person plays that
// side; both set is two persons, neither is the computer against itself.
const Players kPersonYellow{true, false};
const Players kPersonRed{false, true};
const Players kTwoPersons{true, true};
const Players kNoPerson{false, false};

TEST(RoundsTest, TakeBackReturnsToThePersonsMove) {
    const struct {
        const char* name;
        Players players;
        int moves;
        int takenBack;
    } cases[] = {
        {"EmptyBoard", kPersonYellow, 0, 0},
        {"ComputerThinksAfterPersonsMove", kPersonYellow, 1, 1},
        {"PersonYellowToMove", kPersonYellow, 4, 2},
        {"PersonYellowWonWithTheLastMove", kPersonYellow, 7, 1},
        {"ComputerOpenedOnly", kPersonRed, 1, 0},
        {"PersonRedToMove", kPersonRed, 3, 2},
        {"PersonRedMovedLast", kPersonRed, 2, 1},
        {"FullBoardAfterComputersMove", kPersonRed, 42, 1},
        {"FullBoardPersonYellow", kPersonYellow, 42, 2},
        {"TwoPersons", kTwoPersons, 6, 1},
        {"ComputerAgainstComputer", kNoPerson, 5, 1},
        {"TwoPersonsEmpty", kTwoPersons, 0, 0},
    };
    // One round is the person's move and the computer's reply. With the person to move, two plies
    // go back (4 moves, person yellow: 2). When the person moved last, or won with the last move,
    // one ply goes. When the computer has only opened, nothing goes. Two persons, or none, step
    // back one ply.
    for (const auto& tc : cases)
        EXPECT_EQ(MovesToTakeBack(tc.players, tc.moves), tc.takenBack) << tc.name;
}

TEST(RoundsTest, TheEndIsAnnouncedFromThePersonsSide) {
    const struct {
        Players players;
        GameEnd end;
        std::string key;
    } cases[] = {
        {kPersonYellow, GameEnd::YellowWins, "YouWin"},
        {kPersonYellow, GameEnd::RedWins, "YouLose"},
        {kPersonRed, GameEnd::YellowWins, "YouLose"},
        {kPersonRed, GameEnd::RedWins, "YouWin"},
        {kPersonRed, GameEnd::Draw, "GameDrawn"},
        {kTwoPersons, GameEnd::RedWins, "RedWins"},
        {kNoPerson, GameEnd::YellowWins, "YellowWins"},
        {kTwoPersons, GameEnd::Draw, "GameDrawn"},
        {kPersonYellow, GameEnd::Open, ""},
    };
    for (const auto& tc : cases) {
        // The key is empty while the game is open, and names the winner only when no single person
        // plays.
        EXPECT_EQ(EndOfGameKey(tc.players, tc.end), tc.key);
        // Filled by PersonResult; only its return value is checked here.
        GameResult result;
        // Only a game against the computer counts in the tally.
        EXPECT_EQ(PersonResult(tc.players, tc.end, result),
                  tc.players.AgainstComputer() && tc.end != GameEnd::Open)
            << tc.key;
    }
}

}  // namespace
}  // namespace trevalk
