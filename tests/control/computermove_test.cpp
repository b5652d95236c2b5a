// The computer's move: immediate wins, forced blocks, book moves, the deepening search
// and how a cancel or a move-now request from the window ends it.
#include "control/computermove.h"

#include <set>
#include <string>
#include <vector>

#include "control_test_support.h"

namespace trevalk::testing {
namespace {

// Says where a test book record is filed: under the position's lock key, under its mirror key, or
// under the lock key XORed with a fixed constant, which the cases here treat as a foreign key.
enum class KeyOf { Lock, Mirror, Other };
// A book record as the cases write it: where it is filed and the column digits it allows.
struct Record {
    KeyOf key;
    // One character per column 1..7. A mirror-key record's digits are mirrored, so "2" under the
    // mirror key plays column 6 (8 - 2).
    const char* digits;
};

// Adds helpers on top of ControlTest: one reads the root move order, one replays a move list from
// scratch, and one files book records for the current position.
class ComputerMoveTest : public ControlTest {
  protected:
    // The column of the root slot in the per-ply tables.
    int32_t RootSlotColumn(int slot) const { return tables.moveOrder[slot][1] + 1; }

    // The position the move list reaches when the move is appended and replayed through
    // the game rules.
    GameSnapshot Replayed(const std::string& moves, int32_t column) {
        // EXPECT_TRUE rather than ASSERT_TRUE, since gtest's fatal assertions need a void
        // function. This overwrites the fixture's pos and game with the replayed position.
        EXPECT_TRUE(SetupGame(engine, game, moves + std::to_string(column)))
            << moves << " + " << column;
        // Compared by the callers with a snapshot they took before calling this, because
        // afterwards pos and game hold the replay.
        return GameSnapshot::Take(pos, game);
    }

    // Takes its keys from pos, so it must be called after SetupGame.
    void AddBookRecords(const std::vector<Record>& records);
};

struct ImmediateCase {
    const char* name;
    const char* moves;
    int32_t column;  // the column to be played
    // A block leaves the game running and adds an empty status entry before the announcement.
    bool block;      // a forced block rather than a win
};
TREVALK_PRINT_CASE_BY_NAME(ImmediateCase)

class ImmediateMoveTest : public ComputerMoveTest,
                          public ::testing::WithParamInterface<ImmediateCase> {};

// Wins and blocks: with two squares, the later one in the order 3, 5, 4, 6, 2, 1, 7.
INSTANTIATE_TEST_SUITE_P(Cases, ImmediateMoveTest,
                         ::testing::Values(ImmediateCase{"WinAt5Or1", "223344", 1, false},
                                           ImmediateCase{"WinAt6Or2", "334455", 2, false},
                                           ImmediateCase{"SingleWin", "556677", 4, false},
                                           ImmediateCase{"WinBeforeBlock", "121212", 1, false},
                                           ImmediateCase{"BlockAt5Or1", "22334", 1, true},
                                           ImmediateCase{"BlockAt3Or7", "44556", 7, true},
                                           ImmediateCase{"SingleVerticalThreat", "12131", 1, true}),
                         [](const ::testing::TestParamInfo<ImmediateCase>& info) {
                             return info.param.name;
                         });

// "223344" gives the mover three in a row on columns 2 to 4, with 1 and 5 open. In the order 3, 5,
// 4, 6, 2, 1, 7, column 1 comes after 5, so 1 is played.
TEST_P(ImmediateMoveTest, PlaysTheLaterSquareWithoutSearching) {
    const ImmediateCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    const ComputerMoveResult result = PlayComputerMove(limits);

    EXPECT_TRUE(result.played);
    EXPECT_EQ(result.column, tc.column);
    // Wins and blocks alike report 1000 and depth 0, since no search ran.
    EXPECT_EQ(result.value, 1000);
    EXPECT_EQ(result.depth, 0u);
    // Only a win ends the game.
    EXPECT_EQ(game.gameOver, !tc.block);
    const std::string announced = "_mymove " + std::to_string(tc.column);
    const std::vector<std::string> expected =
        tc.block ? std::vector<std::string>{"_calculating", "", announced}
                 : std::vector<std::string>{"_calculating", announced};
    EXPECT_EQ(ui().statusLog, expected);
    EXPECT_EQ(movesPlayed, 1);
}

struct BookCase {
    const char* name;
    const char* moves;
    std::vector<Record> records;
    std::set<int32_t> columns;  // the columns the book allows; empty: searched instead
};
TREVALK_PRINT_CASE_BY_NAME(BookCase)

void ComputerMoveTest::AddBookRecords(const std::vector<Record>& records) {
    for (const Record& r : records) {
        // The Other key never equals the lock key, because it differs from it by a non-zero XOR.
        const uint32_t key = r.key == KeyOf::Lock     ? pos.lockKey
                             : r.key == KeyOf::Mirror ? pos.mirrorKey
                                                      : pos.lockKey ^ 0x5A5A5A5Au;
        // Filed under the number of pieces on the board: "43" goes to list 2.
        bookData.bookLists[pos.moveCount].push_back({key, r.digits});
    }
    // Called once, after all the records are filed.
    IndexBook(bookData);
}

class BookMoveTest : public ComputerMoveTest, public ::testing::WithParamInterface<BookCase> {};

// "43" with Other "1", lock "" and mirror "3": the first two are skipped and the mirror's 3 plays
// 5. "111111" has column 1 full, so lock "1" and mirror "7" (8 - 7 = 1) both fall back to a
// search.
INSTANTIATE_TEST_SUITE_P(
    Cases, BookMoveTest,
    ::testing::Values(
        BookCase{"LockKey", "43", {{KeyOf::Lock, "2"}}, {2}},
        BookCase{"MirrorKeyGivesTheMirroredColumn", "43", {{KeyOf::Mirror, "2"}}, {6}},
        BookCase{"OneOfSeveralDigits", "43", {{KeyOf::Lock, "35"}}, {3, 5}},
        BookCase{"EmptyAndForeignRecordsAreSkipped",
                 "43",
                 {{KeyOf::Other, "1"}, {KeyOf::Lock, ""}, {KeyOf::Mirror, "3"}},
                 {5}},
        BookCase{"FullColumnIsSearchedInstead", "111111", {{KeyOf::Lock, "1"}}, {}},
        BookCase{"FullMirroredColumnIsSearchedInstead", "111111", {{KeyOf::Mirror, "7"}}, {}}),
    [](const ::testing::TestParamInfo<BookCase>& info) { return info.param.name; });

TEST_P(BookMoveTest, PlaysABookColumnOrSearches) {
    const BookCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    // Switched on here; the test below covers the book left off.
    settings.bookEnabled = true;
    AddBookRecords(tc.records);
    // Taken before the move so that freeRow still shows which columns were full.
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const ComputerMoveResult result = PlayComputerMove(limits);

    ASSERT_TRUE(result.played);
    EXPECT_EQ(ui().status, "_mymove " + std::to_string(result.column));
    // The book setting comes back as the test set it.
    EXPECT_TRUE(settings.bookEnabled);
    if (!tc.columns.empty()) {
        EXPECT_TRUE(tc.columns.count(result.column)) << "played " << result.column;
        // A book move reports 850 and depth 0, with "_book" as the variation and no search report.
        EXPECT_EQ(result.value, 850);
        EXPECT_EQ(result.depth, 0u);
        EXPECT_EQ(ui().variation, "_book");
        EXPECT_FALSE(ui().report.has_value());
    } else {
        // The book names a full column: the move comes from a search.
        EXPECT_NE(before.freeRow[result.column], 0) << "played the full column " << result.column;
        EXPECT_GT(result.depth, 0u);
        EXPECT_NE(ui().variation, "_book");
    }
}

// bookEnabled is not set here, so it stays as ControlTest leaves it. The lock-key record is then
// passed over, which the depth above 0 and the variation show.
TEST_F(ComputerMoveTest, BookIsNotUsedWhenSwitchedOff) {
    ASSERT_TRUE(SetupGame(engine, game, "43"));
    AddBookRecords({{KeyOf::Lock, "2"}});
    const ComputerMoveResult result = PlayComputerMove(limits);
    ASSERT_TRUE(result.played);
    EXPECT_GT(result.depth, 0u);
    EXPECT_NE(ui().variation, "_book");
}

TEST_F(ComputerMoveTest, FullBoardDoesNothing) {
    ASSERT_TRUE(SetupGame(engine, game, kFullBoardDraw));
    // Seeded so that any status write by the call would show.
    ui().status = "before";
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const ComputerMoveResult result = PlayComputerMove(limits);

    EXPECT_FALSE(result.played);
    EXPECT_EQ(movesPlayed, 0);
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    EXPECT_EQ(ui().status, "before");
    EXPECT_TRUE(ui().statusLog.empty());
    EXPECT_TRUE(ui().controlsEnabled);
    EXPECT_EQ(ui().cursor, BoardCursor::Cross);
}

// The hourglass is only seen through the pump, which runs during the search. Both passes search
// the same position, because ComputerMove does not play its move.
TEST_F(ComputerMoveTest, TheBoardShowsTheHourglassUnlessTheComputerPlaysBothSides) {
    ASSERT_TRUE(SetupGame(engine, game, kQuietMoves));
    for (const bool bothSides : {false, true}) {
        bool hourglassSeen = false;
        ui().onPump = [&] { hourglassSeen |= ui().cursor == BoardCursor::Hourglass; };
        limits.computerPlaysBothSides = bothSides;
        // Calls ComputerMove directly instead of the fixture's PlayComputerMove, so the position
        // stays unchanged for the second pass.
        const ComputerMoveResult result = ComputerMove(engine, ui(), limits, clock);
        ASSERT_TRUE(result.played);
        EXPECT_EQ(hourglassSeen, !bothSides) << "both sides " << bothSides;
        EXPECT_EQ(ui().cursor, BoardCursor::Cross);
    }
}

class SearchedMoveTest : public ComputerMoveTest,
                         public ::testing::WithParamInterface<const char*> {};

// The positions: the empty board, an opening, kQuietMoves and a 28-piece symmetric draw.
INSTANTIATE_TEST_SUITE_P(Positions, SearchedMoveTest,
                         ::testing::Values("", "4453", kQuietMoves,
                                           "1112114242233434755657767667"));

TEST_P(SearchedMoveTest, ChoosesAColumnThatRecordedGivesTheReplayedGame) {
    const std::string moves = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, moves));
    const GameSnapshot before = GameSnapshot::Take(pos, game);
    // ComputerMove only chooses the column; the test plays it itself below.
    const ComputerMoveResult result = ComputerMove(engine, ui(), limits, clock);
    ASSERT_TRUE(result.played);
    // The move is the caller's to play: the search leaves the position as it found it.
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    // Checked before the range checks: PlayColumn has to accept the chosen column.
    ASSERT_NE(PlayColumn(engine, game, result.column), MoveOutcome::Refused);
    ASSERT_GE(result.column, 1);
    ASSERT_LE(result.column, 7);
    EXPECT_GT(result.depth, 0u);
    EXPECT_TRUE(ui().controlsEnabled);
    EXPECT_EQ(ui().cursor, BoardCursor::Cross);
    EXPECT_EQ(ui().status, "_mymove " + std::to_string(result.column));
    // The final report names the move played and its value.
    ASSERT_TRUE(ui().report.has_value());
    // The MoveChosen report carries the same column, value, depth and node count as the result.
    EXPECT_EQ(ui().report->stage, SearchReport::Stage::MoveChosen);
    EXPECT_EQ(ui().report->column, result.column);
    EXPECT_EQ(ui().report->value, result.value);
    EXPECT_EQ(ui().report->depth, result.depth);
    EXPECT_EQ(ui().report->nodes, result.nodes);

    // Taken before Replayed, which overwrites pos and game.
    const GameSnapshot after = GameSnapshot::Take(pos, game);
    EXPECT_EQ(Difference(after, Replayed(moves, result.column)), "");
}

struct StopCase {
    const char* name;
    const char* moves;
    long pump;  // the event pump call that carries the request
};
TREVALK_PRINT_CASE_BY_NAME(StopCase)

class CancelTest : public ComputerMoveTest, public ::testing::WithParamInterface<StopCase> {};

// Pump 1 is the first root report and pump 2 the first search node; the larger numbers fall deep
// in the search.
INSTANTIATE_TEST_SUITE_P(Cases, CancelTest,
                         ::testing::Values(StopCase{"AtTheFirstRootReport", kQuietMoves, 1},
                                           StopCase{"AtTheFirstSearchNode", kQuietMoves, 2},
                                           StopCase{"DeepInTheSearch", kQuietMoves, 3000},
                                           StopCase{"FromTheEmptyBoard", "", 500}),
                         [](const ::testing::TestParamInfo<StopCase>& info) {
                             return info.param.name;
                         });

TEST_P(CancelTest, PlaysNothingAndLeavesThePositionAlone) {
    const StopCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    limits.noLimit = true;  // only the cancel ends the search
    // false requests a cancel; MoveNowTest passes true for a move-now request.
    StopAtPump(tc.pump, false);
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const ComputerMoveResult result = PlayComputerMove(limits);

    EXPECT_FALSE(result.played);
    // A cancel allows no further pump, while a move-now request allows exactly one more.
    EXPECT_EQ(ui().pumpCalls, tc.pump) << "the search went on after the cancel";
    EXPECT_EQ(movesPlayed, 0);
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    // A cancel clears the status text, unlike the two-persons case below.
    EXPECT_EQ(ui().status, "");
    EXPECT_TRUE(ui().controlsEnabled);
    EXPECT_EQ(ui().cursor, BoardCursor::Cross);
    EXPECT_FALSE(ui().report.has_value());
}

// When the stop comes from the two-persons button, the text that its handler writes during the
// pump stays after the search returns.
TEST_F(ComputerMoveTest, CancelInTwoPersonsModeKeepsTheStatusText) {
    ASSERT_TRUE(SetupGame(engine, game, kQuietMoves));
    limits.noLimit = true;
    limits.twoPersons = true;
    // The two-persons button: stop the search; the mode says so.
    ui().onPump = [this] {
        flags.abortSearch = true;
        ui().SetStatusText("_twoplayers");
    };
    const ComputerMoveResult result = PlayComputerMove(limits);
    EXPECT_FALSE(result.played);
    EXPECT_EQ(ui().status, "_twoplayers");
}

struct MoveNowCase {
    const char* name;
    const char* moves;
    long pump;
    int32_t column;  // 0: any legal column
};
TREVALK_PRINT_CASE_BY_NAME(MoveNowCase)

class MoveNowTest : public ComputerMoveTest, public ::testing::WithParamInterface<MoveNowCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, MoveNowTest,
                         ::testing::Values(
                             // During the first root move the first slot's column (3) is played.
                             MoveNowCase{"AtTheFirstRootReport", kQuietMoves, 1, 3},
                             MoveNowCase{"InsideTheFirstRootMove", kQuietMoves, 2, 3},
                             // Column 3 is full: the first playable slot is column 5.
                             MoveNowCase{"FirstSlotFull", "333333", 1, 5},
                             MoveNowCase{"LaterInTheSearch", kQuietMoves, 3000, 0},
                             MoveNowCase{"LaterFromTheEmptyBoard", "", 5000, 0}),
                         [](const ::testing::TestParamInfo<MoveNowCase>& info) {
                             return info.param.name;
                         });

TEST_P(MoveNowTest, PlaysTheMoveChosenSoFar) {
    const MoveNowCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    limits.noLimit = true;
    // true asks for a move now instead of a cancel.
    StopAtPump(tc.pump, true);
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const ComputerMoveResult result = PlayComputerMove(limits);

    ASSERT_TRUE(result.played);
    // The move-now path runs one more pump after the request before it returns; any more means the
    // search went on.
    EXPECT_EQ(ui().pumpCalls, tc.pump + 1) << "the search went on after the request";
    if (tc.column != 0) {
        EXPECT_EQ(result.column, tc.column);
    }
    EXPECT_NE(before.freeRow[result.column], 0) << "played the full column " << result.column;
    EXPECT_EQ(movesPlayed, 1);
    // The request flag is cleared once the move is played.
    EXPECT_FALSE(flags.moveNowRequested);
    EXPECT_TRUE(ui().controlsEnabled);
    // The snapshot of the played move is taken first, because Replayed overwrites pos and game.
    EXPECT_EQ(Difference(GameSnapshot::Take(pos, game), Replayed(tc.moves, result.column)), "");
}

TEST_F(ComputerMoveTest, InterruptedRootSearchDoesNotReplaceTheChosenMove) {
    // Red to move; column 3 (the first slot) lets yellow complete four on top of it, so
    // the first pass values it about -998. The request comes while the second slot's
    // search starts: its stopped search returns 0, which must not count as better.
    ASSERT_TRUE(SetupGame(engine, game, "21452647741"));
    limits.noLimit = true;
    ui().onPump = [this] {
        const std::optional<SearchReport>& shown = ui().report;
        // At depth 3 with two root moves searched, the second slot's search is starting.
        if (shown && shown->depth == 3 && shown->searchedCount == 2) {
            // Both flags: the abort stops the search, and the request asks for the move found so
            // far.
            flags.abortSearch = true;
            flags.moveNowRequested = true;
        }
    };
    const ComputerMoveResult result = PlayComputerMove(limits);
    ASSERT_TRUE(result.played);
    // Column 3, the best move of the earlier pass at about -998, is kept over the interrupted
    // slot's 0.
    EXPECT_EQ(result.column, 3);
}

TEST_F(ComputerMoveTest, SymmetricEmptyBoardSearchesOnlyColumnsOneToFour) {
    // A short time limit is enough to fill the root order table.
    limits.timePerMoveMs = 50;
    const ComputerMoveResult result = PlayComputerMove(limits);
    ASSERT_TRUE(result.played);
    EXPECT_LE(result.column, 4);
    for (int slot = 0; slot < 7; ++slot) {
        const int32_t c = RootSlotColumn(slot);
        if (c > 4) {
            // The root ply's index, as in moveOrder. Columns 5 to 7 mirror 3 to 1 on the empty
            // board and keep -1020, the score of an unsearched slot.
            EXPECT_EQ(tables.orderScore[slot][1], -1020) << "column " << c;
        } else {
            EXPECT_GT(tables.orderScore[slot][1], -1020) << "column " << c;
        }
    }
    ASSERT_TRUE(ui().report.has_value());
    // At most four root moves are searched, one per column 1 to 4.
    EXPECT_LE(ui().report->searchedCount, 4);
}

TEST_F(ComputerMoveTest, SymmetricPositionSearchedToTheEndCountsFourMoves) {
    // Twenty-eight pieces, left-right symmetric, a draw; the search runs to the end of
    // the board without a time limit.
    ASSERT_TRUE(SetupGame(engine, game, "1112114242233434755657767667"));
    // Equal keys confirm the symmetry that lets the search skip columns 5 to 7.
    ASSERT_EQ(pos.lockKey, pos.mirrorKey);
    limits.noLimit = true;
    const ComputerMoveResult result = PlayComputerMove(limits);
    ASSERT_TRUE(result.played);
    EXPECT_LE(result.column, 4);
    ASSERT_TRUE(ui().report.has_value());
    // With no time limit the search covers all four columns, 1 to 4.
    EXPECT_EQ(ui().report->searchedCount, 4);
}

}  // namespace
}  // namespace trevalk::testing
