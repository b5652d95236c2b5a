// Judging move strings and position files before they reach the board: the moves that
// can be played, where and why reading stops, and how the game stands after them.
#include "control/movecheck.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "settings/inifile.h"
#include "settings/langfile.h"

namespace trevalk {
namespace {

struct CheckCase {
    const char* name;
    std::string text;
    const char* moves;
    MovesProblem problem;
    size_t problemMove;
    GameEnd end;
};

// Yellow wins on the bottom row, red with its fourth disc in column 2, and a full board
// without a line of four (columns filled in pairs 1-2, 3-4, 5-6 in the order 121212,
// 212121, then 7).
const std::string kYellowWon = "1122334";
const std::string kRedWon = "12121242";
const std::string kDrawn = "121212212121343434434343565656656565777777";

TEST(MoveCheckTest, MoveStrings) {
    const CheckCase cases[] = {
        {"EmptyIsTheEmptyBoard", "", "", MovesProblem::None, 0, GameEnd::Open},
        {"BlanksAroundAreIgnored", " 4453\r\n", "4453", MovesProblem::None, 0, GameEnd::Open},
        {"YellowWon", kYellowWon, "1122334", MovesProblem::None, 0, GameEnd::YellowWins},
        {"YellowWonVertically", "1212121", "1212121", MovesProblem::None, 0, GameEnd::YellowWins},
        {"RedWon", kRedWon, kRedWon.c_str(), MovesProblem::None, 0, GameEnd::RedWins},
        {"FullBoardIsADraw", kDrawn, kDrawn.c_str(), MovesProblem::None, 0, GameEnd::Draw},
        {"MoveAfterTheFullBoard", kDrawn + "1", kDrawn.c_str(), MovesProblem::MoveAfterEnd, 43,
         GameEnd::Draw},
        {"MoveAfterFour", kYellowWon + "5", "1122334", MovesProblem::MoveAfterEnd, 8,
         GameEnd::YellowWins},
        {"BadCharacter", "44x3", "44", MovesProblem::BadCharacter, 3, GameEnd::Open},
        {"InnerBlank", "44 3", "44", MovesProblem::BadCharacter, 3, GameEnd::Open},
        {"Zero", "0", "", MovesProblem::BadCharacter, 1, GameEnd::Open},
        {"FullColumn", "1111111", "111111", MovesProblem::FullColumn, 7, GameEnd::Open},
    };
    for (const CheckCase& tc : cases) {
        const MovesCheck check = CheckMoveString(tc.text);
        EXPECT_EQ(check.moves, tc.moves) << tc.name;
        EXPECT_EQ(check.problem, tc.problem) << tc.name;
        EXPECT_EQ(check.problemMove, tc.problemMove) << tc.name;
        EXPECT_EQ(check.end, tc.end) << tc.name;
    }
}

// The file's first byte is a marker digit; a file cut off or run on is never taken for a
// whole game without a word.
TEST(MoveCheckTest, PositionFiles) {
    const CheckCase cases[] = {
        {"ZeroBytes", "", "", MovesProblem::EmptyFile, 0, GameEnd::Open},
        {"OnlyALineEnd", "\r\n", "", MovesProblem::EmptyFile, 0, GameEnd::Open},
        {"Junk", "PK\x03\x04junk", "", MovesProblem::NoMarker, 0, GameEnd::Open},
        {"MarkerAloneIsTheEmptyBoard", "1\n", "", MovesProblem::None, 0, GameEnd::Open},
        {"Moves", "14453 \n", "4453", MovesProblem::None, 0, GameEnd::Open},
        {"WonGame", "1" + kRedWon, kRedWon.c_str(), MovesProblem::None, 0, GameEnd::RedWins},
        {"FortySevenMoves", "1" + kDrawn + "12345", kDrawn.c_str(), MovesProblem::MoveAfterEnd, 43,
         GameEnd::Draw},
        {"BadMoveAfterSomeMoves", "1443x55", "443", MovesProblem::BadCharacter, 4, GameEnd::Open},
        {"LineEndInside", "144\n53", "44", MovesProblem::BadCharacter, 3, GameEnd::Open},
    };
    for (const CheckCase& tc : cases) {
        const MovesCheck check = CheckPositionFile(tc.text);
        EXPECT_EQ(check.moves, tc.moves) << tc.name;
        EXPECT_EQ(check.problem, tc.problem) << tc.name;
        EXPECT_EQ(check.problemMove, tc.problemMove) << tc.name;
        EXPECT_EQ(check.end, tc.end) << tc.name;
    }
}

// Every problem and every end of a game has its text in each language of the shipped
// language file.
TEST(MoveCheckTest, TextsInEveryLanguage) {
    IniFile languages;
    ASSERT_TRUE(languages.Load(TREVALK_LANG_CFG));
    std::vector<std::string> keys;
    for (const MovesProblem problem :
         {MovesProblem::EmptyFile, MovesProblem::NoMarker, MovesProblem::BadCharacter,
          MovesProblem::FullColumn, MovesProblem::MoveAfterEnd})
        keys.emplace_back(MovesProblemKey(problem));
    for (const GameEnd end : {GameEnd::YellowWins, GameEnd::RedWins, GameEnd::Draw})
        keys.emplace_back(GameEndKey(end));
    for (const std::string& language : LanguageNames(languages))
        for (const std::string& key : keys)
            EXPECT_TRUE(languages.Find(language, key)) << language << " lacks " << key;
}

}  // namespace
}  // namespace trevalk
