// The game record (landing row, four in a row, recording and taking back moves, the log
// line) and the texts of the search display.
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "control/displaytext.h"
#include "control/positionfile.h"
#include "control/searchreport.h"
#include "control/stopwatch.h"
#include "control_test_support.h"

namespace trevalk::testing {
namespace {

class GameRecordTest : public ControlTest {
  protected:
    // Plays column (1..7) for the side to move the way the window does.
    MoveOutcome PlayColumn(int32_t column) { return trevalk::PlayColumn(engine, game, column); }
};

TEST_F(GameRecordTest, LandingRowIsTheLowestEmptySquare) {
    struct Case {
        const char* moves;
        int32_t c;
        int32_t row;
    };
    for (const Case& tc : {Case{"", 0, 5}, Case{"111", 0, 2}, Case{"1112", 1, 4},
                           Case{"111111", 0, -1}, Case{"111111", 6, 5}}) {
        ASSERT_TRUE(SetupGame(engine, game, tc.moves));
        EXPECT_EQ(LandingRow(pos, tc.c), tc.row) << tc.moves << " column " << tc.c;
    }
}

// A position file replays move by move until its first bad byte, and saves back to the
// bytes that made the game.
TEST_F(GameRecordTest, PositionFileReplaysUpToTheFirstBadByte) {
    struct Case {
        std::string bytes;
        bool valid;
        std::string played;  // the moves on the board afterwards
    };
    const Case cases[] = {
        {"", true, ""},
        {"1", true, ""},
        {"x44", false, ""},  // the marker is no digit
        {"14453", true, "4453"},
        {"11111111", false, "111111"},   // the seventh disc into a full column
        {"1448", false, "44"},           // 8 is no column
        {"112121212", true, "1212121"},  // bytes after a line of four are ignored
        // White space at the end, as editors leave it, is no move.
        {"14453\n", true, "4453"},
        {"14453\r\n", true, "4453"},
        {"14453 \t \r\n\n", true, "4453"},
        {"1\n", true, ""},
        {" \n", true, ""},
        // Anywhere else it is a bad byte as before.
        {"144 53\n", false, "44"},
        {"1445\n3", false, "445"},
        {"\n14453", false, ""},
    };
    for (const Case& c : cases) {
        const auto record = [this](int32_t column, int32_t row) {
            RecordMove(engine, game, column, row);
        };
        NewGameRecord(engine, game);
        EXPECT_EQ(ReplayPositionFile(pos, game, c.bytes, record), c.valid) << c.bytes;
        EXPECT_EQ(GameLogLine(game, ' '), c.played + " ") << c.bytes;
        const std::string saved = PositionFileBytes(pos, game);
        EXPECT_EQ(saved, "2" + c.played);
        SetupGame(engine, game, c.played);  // keys and all as the moves make them
        const Position replayed = pos;
        NewGameRecord(engine, game);
        ReplayPositionFile(pos, game, saved, record);
        EXPECT_EQ(pos.lockKey, replayed.lockKey) << c.bytes;
    }
}

struct LineCase {
    const char* name;
    const char* moves;  // the last move completes the line
    int32_t winner;
    int32_t line[4][2];  // (column 1..7, row 1..6 from the top)
};
TREVALK_PRINT_CASE_BY_NAME(LineCase)

class FourInRowTest : public GameRecordTest, public ::testing::WithParamInterface<LineCase> {};

// Lines are found from their left end, vertical ones from their top end.
INSTANTIATE_TEST_SUITE_P(
    Cases, FourInRowTest,
    ::testing::Values(
        LineCase{"Horizontal", "76631465", kRed, {{3, 6}, {4, 6}, {5, 6}, {6, 6}}},
        LineCase{"FiveInARow", "673721564", kYellow, {{2, 6}, {3, 6}, {4, 6}, {5, 6}}},
        LineCase{"Vertical", "3634323", kYellow, {{3, 3}, {3, 4}, {3, 5}, {3, 6}}},
        LineCase{"DownRight", "3643553344", kRed, {{3, 3}, {4, 4}, {5, 5}, {6, 6}}},
        LineCase{"DownRightYellow", "43235632422", kYellow, {{2, 3}, {3, 4}, {4, 5}, {5, 6}}},
        LineCase{"UpRight", "4354556666", kRed, {{3, 6}, {4, 5}, {5, 4}, {6, 3}}},
        // The square left of the line starts a shorter run to the right first.
        LineCase{
            "UpRightAfterAFailedRun", "25344556666", kYellow, {{3, 6}, {4, 5}, {5, 4}, {6, 3}}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return info.param.name; });

TEST_P(FourInRowTest, FindsTheLineFromItsFirstSquare) {
    const LineCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    EXPECT_TRUE(game.gameOver);
    EXPECT_FALSE(FindFourInRow(pos, game, -tc.winner));
    ASSERT_TRUE(FindFourInRow(pos, game, tc.winner));
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(game.winLine[i][0], tc.line[i][0]) << "square " << i;
        EXPECT_EQ(game.winLine[i][1], tc.line[i][1]) << "square " << i;
    }
}

TEST_F(GameRecordTest, ThreeInARowIsNoLine) {
    ASSERT_TRUE(SetupGame(engine, game, "112233"));
    EXPECT_FALSE(FindFourInRow(pos, game, kYellow));
    EXPECT_FALSE(FindFourInRow(pos, game, kRed));
    EXPECT_FALSE(game.gameOver);
}

TEST_F(GameRecordTest, RecordMoveJudgesTheMove) {
    ASSERT_TRUE(SetupGame(engine, game, "121212"));
    EXPECT_EQ(PlayColumn(3), MoveOutcome::Played);
    EXPECT_FALSE(game.gameOver);
    // Board, keys and bitboards are those of the same moves made by the engine's rules.
    Position made{};
    ASSERT_TRUE(SetupPosition(made, "1212123"));
    EXPECT_EQ(std::memcmp(pos.board, made.board, sizeof made.board), 0);
    EXPECT_EQ(std::memcmp(pos.freeRow, made.freeRow, sizeof made.freeRow), 0);
    EXPECT_EQ(std::memcmp(pos.pieces, made.pieces, sizeof made.pieces), 0);
    EXPECT_EQ(pos.lockKey, made.lockKey);
    EXPECT_EQ(pos.indexKey, made.indexKey);
    EXPECT_EQ(pos.mirrorKey, made.mirrorKey);
    EXPECT_EQ(PlayColumn(2), MoveOutcome::FourInRow);  // red's fourth disc in column 2
    EXPECT_TRUE(game.gameOver);
    EXPECT_TRUE(pos.yellowToMove);  // the side changes after a winning move too
    EXPECT_EQ(pos.moveCount, 8);

    ASSERT_TRUE(SetupGame(engine, game, std::string(kFullBoardDraw).substr(0, 41)));
    EXPECT_EQ(PlayColumn(kFullBoardDraw[41] - '0'), MoveOutcome::Draw);
    EXPECT_FALSE(game.gameOver);
    EXPECT_EQ(pos.moveCount, 42);
}

TEST_F(GameRecordTest, NoMoveIsRecordedAfterAWin) {
    ASSERT_TRUE(SetupGame(engine, game, "1212121"));
    const GameSnapshot before = GameSnapshot::Take(pos, game);
    EXPECT_EQ(RecordMove(engine, game, 2, LandingRow(pos, 2)), MoveOutcome::Refused);
    EXPECT_EQ(pos.moveCount, before.moveCount);
    EXPECT_EQ(pos.board[3][6], kEmpty);
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
}

TEST_F(GameRecordTest, TakeBackRestoresThePreviousPosition) {
    ASSERT_TRUE(SetupGame(engine, game, "44536"));
    const GameSnapshot afterThree = [this] {
        SetupGame(engine, game, "445");
        return GameSnapshot::Take(pos, game);
    }();
    ASSERT_TRUE(SetupGame(engine, game, "44536"));
    EXPECT_TRUE(TakeBackMove(engine, game));
    EXPECT_EQ(game.moveList[4][0], 0u);
    EXPECT_EQ(game.moveList[4][1], 0u);
    EXPECT_TRUE(TakeBackMove(engine, game));
    EXPECT_EQ(Difference(GameSnapshot::Take(pos, game), afterThree), "");
}

TEST_F(GameRecordTest, TakeBackOfTheWinningMoveReopensTheGame) {
    EXPECT_FALSE(TakeBackMove(engine, game));  // an empty board
    ASSERT_TRUE(SetupGame(engine, game, "121212"));
    const GameSnapshot open = GameSnapshot::Take(pos, game);
    ASSERT_TRUE(SetupGame(engine, game, "1212121"));
    ASSERT_TRUE(game.gameOver);
    EXPECT_TRUE(TakeBackMove(engine, game));
    EXPECT_FALSE(game.gameOver);
    EXPECT_EQ(Difference(GameSnapshot::Take(pos, game), open), "");
    // The reopened game goes on: another column, and the line can be completed again.
    EXPECT_EQ(RecordMove(engine, game, 2, LandingRow(pos, 2)), MoveOutcome::Played);
    EXPECT_EQ(RecordMove(engine, game, 1, LandingRow(pos, 1)), MoveOutcome::FourInRow);
}

TEST_F(GameRecordTest, TakeBackAfterAFullBoardRemovesTheLastDisc) {
    const std::string draw = kFullBoardDraw;
    ASSERT_TRUE(SetupGame(engine, game, draw.substr(0, 41)));
    const GameSnapshot before = GameSnapshot::Take(pos, game);
    ASSERT_TRUE(SetupGame(engine, game, draw));
    EXPECT_TRUE(TakeBackMove(engine, game));
    EXPECT_EQ(Difference(GameSnapshot::Take(pos, game), before), "");
}

TEST_F(GameRecordTest, LogLineListsTheColumnsAndTheMark) {
    EXPECT_EQ(GameLogLine(game, '='), "=");
    ASSERT_TRUE(SetupGame(engine, game, "4453"));
    EXPECT_EQ(GameLogLine(game, '-'), "4453-");
    ASSERT_TRUE(SetupGame(engine, game, kFullBoardDraw));
    EXPECT_EQ(GameLogLine(game, '='), std::string(kFullBoardDraw) + "=");
}

// ---- Redo and move strings ------------------------------------------------------------

// The whole recorded game, taken-back moves included.
std::string RecordText(const GameRecord& game) {
    std::string text;
    for (int i = 0; i < game.recordLength; ++i)
        text += static_cast<char>('0' + game.recordColumns[i]);
    return text;
}

struct RedoCase {
    const char* name;
    const char* loaded;  // the game set up first
    const char* steps;   // b take back, v redo, a digit plays that column
    const char* board;   // the moves on the board afterwards
    const char* record;  // the whole record afterwards
    bool gameOver;
};
TREVALK_PRINT_CASE_BY_NAME(RedoCase)

// Taken-back moves stay in the record until a different move is played; redo plays them
// forward again, each to the very position the moves make.
TEST_F(GameRecordTest, RedoStepsThroughTheRecordedGame) {
    const RedoCase cases[] = {
        {"NothingToRedo", "4453", "v", "4453", "4453", false},
        {"RedoOne", "4453", "bbv", "445", "4453", false},
        {"BackToTheStartAndForwardAgain", "4453", "bbbbbvvvvv", "4453", "4453", false},
        {"TheRecordedMoveKeepsTheRest", "4453", "bb5", "445", "4453", false},
        {"TheRecordedMoveThenRedo", "4453", "bb5v", "4453", "4453", false},
        {"ADifferentMoveDropsTheRest", "4453", "bb6v", "446", "446", false},
        {"RedoTheWinningMove", "1212121", "bbvv", "1212121", "1212121", true},
        {"AfterTheWinTheRestIsKept", "1212121", "bbbb", "121", "1212121", false},
        {"RedoAtTheFullBoard", kFullBoardDraw, "bv", kFullBoardDraw, kFullBoardDraw, false},
        {"PlayedGameKeepsItsRecord", "", "4453bb", "44", "4453", false},
    };
    for (const RedoCase& tc : cases) {
        ASSERT_TRUE(SetupGame(engine, game, tc.loaded)) << tc.name;
        for (const char* step = tc.steps; *step != '\0'; ++step) {
            if (*step == 'b') {
                TakeBackMove(engine, game);
            } else if (*step == 'v') {
                const bool could = CanRedo(pos, game);
                EXPECT_EQ(RedoMove(engine, game) != MoveOutcome::Refused, could) << tc.name;
            } else {
                PlayColumn(*step - '0');
            }
        }
        EXPECT_EQ(MoveString(pos, game), tc.board) << tc.name;
        EXPECT_EQ(RecordText(game), tc.record) << tc.name;
        EXPECT_EQ(game.gameOver, tc.gameOver) << tc.name;
        EXPECT_EQ(CanRedo(pos, game), std::string(tc.board) != tc.record) << tc.name;
        const GameSnapshot reached = GameSnapshot::Take(pos, game);
        ASSERT_TRUE(SetupGame(engine, game, tc.board));
        EXPECT_EQ(Difference(reached, GameSnapshot::Take(pos, game)), "") << tc.name;
    }
    // A new game has nothing to redo.
    ASSERT_TRUE(SetupGame(engine, game, "4453"));
    TakeBackMove(engine, game);
    NewGameRecord(engine, game);
    EXPECT_FALSE(CanRedo(pos, game));
    EXPECT_EQ(RedoMove(engine, game), MoveOutcome::Refused);
}

struct MoveStringCase {
    const char* name;
    std::string moves;
    MoveStringProblem problem;
};
TREVALK_PRINT_CASE_BY_NAME(MoveStringCase)

// A move string sets up a legal unfinished game and reads back the same; anything else is
// refused with its reason and leaves the game, record included, as it was.
TEST_F(GameRecordTest, MoveStringsSetUpOnlyLegalUnfinishedGames) {
    const std::string draw = kFullBoardDraw;
    const MoveStringCase cases[] = {
        {"OneMove", "4", MoveStringProblem::None},
        {"AnOpening", "4453", MoveStringProblem::None},
        {"OneSquareLeft", draw.substr(0, 41), MoveStringProblem::None},
        {"Empty", "", MoveStringProblem::Empty},
        {"Letter", "44x3", MoveStringProblem::BadCharacter},
        {"Zero", "404", MoveStringProblem::BadCharacter},
        {"Eight", "48", MoveStringProblem::BadCharacter},
        {"Blank", "44 53", MoveStringProblem::BadCharacter},
        {"LineEnd", "4453\n", MoveStringProblem::BadCharacter},
        {"Nul",
         std::string("44\0"
                     "3",
                     4),
         MoveStringProblem::BadCharacter},
        {"BadCharacterAfterAFullColumn", "1111111x", MoveStringProblem::BadCharacter},
        {"FullColumn", "1111111", MoveStringProblem::FullColumn},
        {"MoveAfterFour", "12121212", MoveStringProblem::MoveAfterFour},
        {"Won", "1212121", MoveStringProblem::FourOnBoard},
        {"FullBoard", draw, MoveStringProblem::FullBoard},
    };
    for (const MoveStringCase& tc : cases) {
        // A game with a taken-back move, so that the record differs from the board.
        ASSERT_TRUE(SetupGame(engine, game, "123"));
        TakeBackMove(engine, game);
        const GameSnapshot before = GameSnapshot::Take(pos, game);
        const std::string recordBefore = RecordText(game);
        const MoveStringProblem problem = SetUpMoveString(engine, game, tc.moves);
        EXPECT_EQ(problem, tc.problem) << tc.name;
        if (problem == MoveStringProblem::None) {
            EXPECT_EQ(MoveString(pos, game), tc.moves) << tc.name;
            EXPECT_EQ(RecordText(game), tc.moves) << tc.name;
            const GameSnapshot set = GameSnapshot::Take(pos, game);
            ASSERT_TRUE(SetupGame(engine, game, tc.moves));
            EXPECT_EQ(Difference(set, GameSnapshot::Take(pos, game)), "") << tc.name;
        } else {
            EXPECT_NE(std::string(MoveStringProblemKey(problem)), "") << tc.name;
            EXPECT_EQ(Difference(GameSnapshot::Take(pos, game), before), "") << tc.name;
            EXPECT_EQ(RecordText(game), recordBefore) << tc.name;
        }
    }
}

// ---- Display texts ------------------------------------------------------------------

TEST(DisplayTextTest, FormatElapsedPicksTheLargestUnit) {
    struct Case {
        uint32_t ms;
        const char* text;
    };
    for (const Case& tc :
         {Case{0, "0,0 s "}, Case{1250, "1,2 s "}, Case{59999, "59,9 s "}, Case{60000, "1:00 min "},
          Case{61999, "1:01 min "}, Case{3599999, "59:59 min "}, Case{3600000, "1:00 h "},
          Case{3725000, "1:02 h "}, Case{36000000, "10:00 h "}}) {
        EXPECT_EQ(FormatElapsed(tc.ms), tc.text) << tc.ms << " ms";
    }
}

TEST(DisplayTextTest, TwoDigitsPadsWithAZero) {
    EXPECT_EQ(TwoDigits(0), "00");
    EXPECT_EQ(TwoDigits(7), "07");
    EXPECT_EQ(TwoDigits(10), "10");
    EXPECT_EQ(TwoDigits(99), "99");
}

TEST_F(GameRecordTest, PrincipalVariationShowsTheWholeFirstLine) {
    ClearPv(tables);
    EXPECT_EQ(PrincipalVariationText(PrincipalVariation(tables), " HV"), " HV ");

    std::string expected = " HV ";
    for (int j = 0; j < kMaxPly; ++j) {
        tables.pvTable[0][j] = j % 7 + 1;
        expected += std::to_string(j % 7 + 1) + " ";
    }
    EXPECT_EQ(PrincipalVariationText(PrincipalVariation(tables), " HV"), expected);

    tables.pvTable[0][3] = 0;  // a 0 ends the line
    EXPECT_EQ(PrincipalVariationText(PrincipalVariation(tables), " HV"), " HV 1 2 3 ");
}

TEST(DisplayTextTest, ReportFiguresAsTheDisplayShowsThem) {
    SearchReport report;
    report.depth = 9;
    report.maxDepth = 14;
    EXPECT_EQ(DepthText(report), "9/14");  // the moves searched not counted
    report.searchedCount = 4;
    EXPECT_EQ(DepthText(report), "9.4/14");
    EXPECT_EQ(KiloNodesText(1999), "1");
    EXPECT_EQ(SpeedText(5000, 0), "0");  // no division before the first millisecond
    EXPECT_EQ(SpeedText(5000, 2), "2500");
    EXPECT_EQ(TableFillText(0), "0%");
    EXPECT_EQ(TableFillText(999), "99%");
    EXPECT_EQ(TableFillText(1000), "100%");
}

TEST(SearchReportTest, TableFillInPerMille) {
    TranspositionTable tt;
    EXPECT_EQ(TableFillPermille(tt), 0u);  // no table allocated
    tt.hashSize = 1u << 20;
    tt.hashFill = tt.hashSize / 3;
    EXPECT_EQ(TableFillPermille(tt), 333u);
    tt.hashFill = tt.hashSize;
    EXPECT_EQ(TableFillPermille(tt), 1000u);
}

TEST(StopwatchTest, EachStopwatchCountsFromItsOwnStartInStepsOfTenMilliseconds) {
    Stopwatch first;
    Stopwatch second;
    for (int i = 0; i < 5; ++i) EXPECT_EQ(first.ElapsedMs() % 10, 0u);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    second.Start();
    EXPECT_GE(first.ElapsedMs(), 20u);
    EXPECT_LT(second.ElapsedMs(), first.ElapsedMs());
}

}  // namespace
}  // namespace trevalk::testing
