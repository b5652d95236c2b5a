// Game-tree search: the early exits of a node (won on top of the last move, two threats,
// full board, stop), forced replies and their extension, symmetric pruning, the move
// order, the eight-piece database and the book inside the tree, the root list, the
// forced-move quiescence, and the state the search leaves behind.
#include <algorithm>
#include <thread>
#include <vector>

#include "engine/evaluate.h"
#include "engine_test_support.h"

namespace trevalk::testing {
namespace {

class SearchTest : public EngineTest {};

// Red to move; red completes row 5 on top of yellow's last piece in column 4.
const Picture kRedWinsOnTop = {".......", ".......", ".......", "XX.....", "OOO....", "XXOX..."};

// Red to move after yellow's piece in column 4: yellow threatens (1,6) and (5,6).
const Picture kYellowDoubleThreat = {".......", ".......", ".......",
                                     ".......", ".OO...O", ".XXX..X"};

// Red to move after yellow's piece on (3,6): red must block (4,6).
const Picture kRedMustBlock = {".......", ".......", ".......", ".......", "OO....X", "XXX...O"};

// Red to move after yellow's piece on (3,5): red must block (4,6), and yellow then wins
// on (4,5) on top of the block.
const Picture kStackedThreats = {".......", ".......", ".......", "OO.....", "XXX...O", "XXX..OO"};

// A drawn game, board full.
constexpr const char* kDrawnGame = "522516137147742166666715225235517744434333";

// Slots of the root move list (ply 1) whose column was searched: orderScore is set.
std::vector<int32_t> SearchedRootColumns(const SearchTables& tables) {
    std::vector<int32_t> columns;
    for (int i = 0; i < 7; ++i)
        if (tables.orderScore[i][1] != -1000) columns.push_back(tables.moveOrder[i][1] + 1);
    std::sort(columns.begin(), columns.end());
    return columns;
}

// ---------------------------------------------------------------- early exits

TEST_F(SearchTest, WinOnTopOfTheLastMoveEndsTheNodeWithoutSearching) {
    SetPicture(kRedWinsOnTop);
    ASSERT_EQ(ColourToMove(), kRed);
    EXPECT_EQ(SearchRoot(kRed, -1000, 1000, 4, 3), 999);
    EXPECT_EQ(search.nodeCount, 1u);
    EXPECT_EQ(tables.pvTable[0][0], 4);
    EXPECT_EQ(tt.hashFill, 0u) << "a node that returns early stores nothing";
    EXPECT_EQ(QuiesceThreats(engine, kRed, 4), 999) << "the leaf search sees it too";
}

TEST_F(SearchTest, TwoOpponentThreatsInLineWithTheLastMoveLose) {
    SetPicture(kYellowDoubleThreat);
    ASSERT_EQ(ColourToMove(), kRed);
    EXPECT_EQ(SearchRoot(kRed, -1000, 1000, 4, 3), 1 - 999);
    // Slots 3, 5, 4, 6, 2, 1 are legal up to the second threat in column 1.
    EXPECT_EQ(search.nodeCount, 6u);
    EXPECT_EQ(tt.hashFill, 0u);
}

TEST_F(SearchTest, ASingleThreatIsTheOnlyMoveSearched) {
    flags.evalDisabled = true;
    SetPicture(kRedMustBlock);
    SearchRoot(kRed, -1000, 1000, 3, 3);
    EXPECT_EQ(SearchedRootColumns(tables), std::vector<int32_t>{4});

    SetPicture(kStackedThreats);
    EXPECT_EQ(SearchRoot(kRed, -1000, 1000, 3, 3), -998) << "the block loses to the win above it";
    EXPECT_EQ(SearchedRootColumns(tables), std::vector<int32_t>{4});
}

TEST_F(SearchTest, FullBoardAndStopRequestReturnZero) {
    ASSERT_TRUE(SetupPosition(pos, kDrawnGame));
    ASSERT_EQ(pos.moveCount, 42);
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, 3, 5), 0);
    EXPECT_EQ(search.nodeCount, 0u);

    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    flags.abortSearch = true;
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, kQuietLastColumn, 5), 0);
    EXPECT_EQ(search.nodeCount, 0u);
    EXPECT_EQ(tt.hashFill, 0u);
}

// At search.fullScanPly the node looks at every playable square, not only at those the
// last move can have changed: the analysis starts from positions nobody followed.
TEST_F(SearchTest, FullScanPlySeesWinsAndThreatsAwayFromTheLastMove) {
    flags.evalDisabled = true;
    // Yellow to move completes row 6 on (1,6) or (5,6); red's last move was column 7.
    SetPicture({".......", ".......", ".......", ".......", ".OO....", ".XXX..O"});
    search.fullScanPly = 1;
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, 7, 3), 999);
    EXPECT_EQ(search.nodeCount, 1u);
    EXPECT_EQ(tables.moveOrder[0][1], 5 - 1) << "the first winning column of the order leads";
    EXPECT_EQ(tables.orderScore[0][1], 999);

    // Red threatens (1,6), far from its last move into column 7: yellow must block.
    SetPicture({".......", ".......", ".......", ".......", ".XX....", ".OOOXXO"});
    ASSERT_EQ(ColourToMove(), kYellow);
    search.fullScanPly = 0;
    ClearHashTable(engine, false);
    SearchRoot(kYellow, -1000, 1000, 7, 2);
    EXPECT_EQ(SearchedRootColumns(tables).size(), 7u)
        << "the threat is out of line with the last move";
    search.fullScanPly = 1;
    ClearHashTable(engine, false);
    SearchRoot(kYellow, -1000, 1000, 7, 2);
    EXPECT_EQ(SearchedRootColumns(tables), std::vector<int32_t>{1});
}

// ---------------------------------------------------------------- extension

// The root has one forced reply; the root's table entry records the horizon in force
// when it ran its loop: moveCount + H, plus 1 when the node extended.
TEST_F(SearchTest, ForcedReplyExtendsOnlyWithinTheSelectivity) {
    struct Case {
        uint32_t horizon;
        int32_t selectivity;
        uint32_t iterationDepth;
        bool extended;
    };
    const Case cases[] = {
        {3, 5, 3, false},  // H below the selectivity: no extension
        {3, 0, 3, false},  // selectivity 0
        {3, 1, 3, true},  {3, 3, 3, true},
        {4, 2, 3, true},  {5, 2, 3, false},  // already two plies beyond the iteration
    };
    flags.evalDisabled = true;
    SetPicture(kRedMustBlock);
    for (const Case& c : cases) {
        ClearHashTable(engine, false);
        settings.selectivity = c.selectivity;
        PrepareRoot(c.horizon);
        search.iterationDepth = c.iterationDepth;
        Search(engine, kRed, -1000, 1000, 3);
        const HashEntry& e = EntryOf(pos.indexKey);
        ASSERT_EQ(e.lock, pos.lockKey);
        EXPECT_EQ(e.Depth(), pos.moveCount + c.horizon + (c.extended ? 1 : 0))
            << "H " << c.horizon << ", selectivity " << c.selectivity;
        EXPECT_EQ(search.horizon, c.horizon);
    }
}

// ---------------------------------------------------------------- symmetric positions

bool HasEntry(const TranspositionTable& tt, const ChildKeys& keys) {
    return tt.hashTable[keys.indexKey & tt.hashMask].lock == keys.lockKey;
}

TEST_F(SearchTest, SymmetricPositionSearchesOnlyColumnsOneToFourBeforePlyTwelve) {
    flags.evalDisabled = true;
    ASSERT_TRUE(SetupPosition(pos, kSymmetricMoves));
    ASSERT_EQ(pos.lockKey, pos.mirrorKey);

    // Root at ply 1: the children of columns 5..7 are never searched.
    SearchRoot(kYellow, -1000, 1000, 4, 2);
    EXPECT_EQ(SearchedRootColumns(tables), (std::vector<int32_t>{1, 2, 3, 4}));
    for (int32_t c = 1; c <= 7; ++c)
        EXPECT_EQ(HasEntry(tt, KeysAfter(c, kYellow)), c <= 4) << "column " << c;

    // The same position as a node at ply 12 (three pieces in the game position): all
    // seven children run their loop and store.
    ClearHashTable(engine, false);
    const uint16_t pieces = pos.moveCount;
    pos.moveCount = static_cast<uint16_t>(pieces - 11);
    PrepareRoot(13);
    search.ply = 11;
    Search(engine, kYellow, -1000, 1000, 4);
    for (int32_t c = 1; c <= 7; ++c)
        EXPECT_TRUE(HasEntry(tt, KeysAfter(c, kYellow))) << "column " << c;
    pos.moveCount = pieces;
}

// ---------------------------------------------------------------- move order

// Records, at every node of ply 2, which root move led to it.
PositionSnapshot orderRoot;
std::vector<int32_t> orderSeen;
void RecordRootMove(void* context) {
    const Engine& engine = *static_cast<const Engine*>(context);
    if (engine.search.ply != 2) return;
    for (int32_t c = 1; c <= 7; ++c)
        for (int32_t r = 1; r <= 6; ++r)
            if (engine.pos.board[c][r] != orderRoot.board[c][r]) orderSeen.push_back(c);
}

TEST_F(SearchTest, MovesAreTriedHashMoveFirstThenKillerThenTheInitialOrder) {
    enum EntryKind { kNone, kSameLock, kOtherLock };
    struct Case {
        const char* name;
        EntryKind entry;
        int32_t hashMove;
        int32_t killerColumn;
        int32_t killerRowOffset;  // against the column's free row
        std::vector<int32_t> order;
    };
    const Case cases[] = {
        {"no table or killer information", kNone, 0, 0, 0, {4, 3, 5, 6, 2, 1, 7}},
        {"hash move of a too shallow entry", kSameLock, 6, 0, 0, {6, 3, 5, 4, 2, 1, 7}},
        {"entry without a move", kSameLock, 0, 0, 0, {3, 5, 4, 6, 2, 1, 7}},
        {"entry of another position", kOtherLock, 6, 0, 0, {4, 3, 5, 6, 2, 1, 7}},
        {"killer on its row", kNone, 0, 2, 0, {4, 2, 3, 5, 6, 1, 7}},
        {"killer recorded for another row", kNone, 0, 2, -1, {4, 3, 5, 6, 2, 1, 7}},
        {"killer equal to the hash move", kSameLock, 2, 2, 0, {2, 3, 5, 4, 6, 1, 7}},
        {"hash move and killer at the end of the list", kSameLock, 1, 7, 0, {1, 7, 3, 5, 4, 6, 2}},
    };
    flags.evalDisabled = true;
    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    orderRoot = PositionSnapshot::Take(pos);
    hooks.context = &engine;
    hooks.eventPump = RecordRootMove;
    constexpr uint32_t kHorizon = 2;
    for (const Case& c : cases) {
        ClearHashTable(engine, false);
        if (c.entry != kNone) {
            const uint32_t lock = c.entry == kSameLock ? pos.lockKey : pos.lockKey ^ 0x5A5A5A5A;
            StoreEntry(tt, SlotOf(pos.indexKey), lock, pos.moveCount + 1, c.hashMove, false, false,
                       pos.moveCount + kHorizon - 1, 0);
        }
        PrepareRoot(kHorizon);
        if (c.killerColumn != 0) {
            tables.killerColumn[1] = c.killerColumn;
            tables.killerRow[1] = pos.freeRow[c.killerColumn] + c.killerRowOffset;
        }
        orderSeen.clear();
        Search(engine, kYellow, -1000, 1000, kQuietLastColumn);
        EXPECT_EQ(orderSeen, c.order) << c.name;
    }
}

TEST_F(SearchTest, CutoffRecordsTheKillerMoveAndItsRow) {
    flags.evalDisabled = true;
    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    const int32_t row = pos.freeRow[4];
    EXPECT_EQ(SearchRoot(kYellow, -1000, -999, kQuietLastColumn, 1), 0);
    EXPECT_EQ(tables.killerColumn[1], 4) << "column 4, the default hash move, is searched first";
    EXPECT_EQ(tables.killerRow[1], row);
}

TEST_F(SearchTest, EqualValuesMakeTheLaterMoveBest) {
    flags.evalDisabled = true;
    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, kQuietLastColumn, 2), 0);
    EXPECT_EQ(tables.pvTable[0][0], 7) << "column 7 is searched last";
    EXPECT_EQ(EntryOf(pos.indexKey).Move(), 7);
}

// ---------------------------------------------------------------- root list

// Yellow to move; column 5 (second in the initial order) makes two threats on row 6.
TEST_F(SearchTest, RootListIsSortedByTheValuesFound) {
    flags.evalDisabled = true;
    SetPicture({".......", ".......", ".......", ".......", "...O.O.", "...X.X."});
    ASSERT_EQ(ColourToMove(), kYellow);
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, 6, 2), 997);
    EXPECT_EQ(tables.moveOrder[0][1], 5 - 1);
    EXPECT_EQ(tables.orderScore[0][1], 997);
    std::vector<int32_t> columns;
    for (int i = 0; i < 7; ++i) {
        EXPECT_NE(tables.orderScore[i][1], -1000) << "every root move is searched";
        if (i > 0) {
            EXPECT_GE(tables.orderScore[i - 1][1], tables.orderScore[i][1]);
        }
        columns.push_back(tables.moveOrder[i][1]);
    }
    std::sort(columns.begin(), columns.end());
    EXPECT_EQ(columns, (std::vector<int32_t>{0, 1, 2, 3, 4, 5, 6}));
}

TEST_F(SearchTest, SortRootListIsAStableDescendingSort) {
    struct Case {
        std::vector<int32_t> scores;
        int32_t count;
        std::vector<int32_t> order;  // original slots in their new places
    };
    const Case cases[] = {
        {{5, 7, 5, 7, -1000, 7, 0}, 7, {1, 3, 5, 0, 2, 6, 4}},
        {{0, 0, 0, 0, 0, 0, 0}, 7, {0, 1, 2, 3, 4, 5, 6}},
        {{-5, -4, -3, -2, -1, 0, 1}, 7, {6, 5, 4, 3, 2, 1, 0}},
        {{1, 2, 3, 4, 9, 9, 9}, 4, {3, 2, 1, 0, 4, 5, 6}},  // only the first four slots
        {{1, 9, 9, 9, 9, 9, 9}, 1, {0, 1, 2, 3, 4, 5, 6}},
    };
    constexpr uint32_t kPly = 5;
    for (const Case& c : cases) {
        for (int i = 0; i < 7; ++i) {
            tables.moveOrder[i][kPly] = i;
            tables.orderScore[i][kPly] = c.scores[i];
        }
        SortRootList(tables, kPly, c.count);
        for (int i = 0; i < 7; ++i) {
            EXPECT_EQ(tables.moveOrder[i][kPly], c.order[i]) << "slot " << i;
            EXPECT_EQ(tables.orderScore[i][kPly], c.scores[c.order[i]]) << "slot " << i;
        }
    }
}

// ---------------------------------------------------------------- database and book

constexpr const char* kEightPieces = "12345671";  // yellow to move, last move column 1

TEST_F(SearchTest, EightPieceNodeTakesTheDatabaseValueTimesTheColour) {
    struct Case {
        const char* name;
        uint32_t tag;
        int32_t colour;
        int32_t low, high;
    };
    const Case cases[] = {
        {"won for yellow", kWinTag, kYellow, 800, 900},
        {"lost for yellow", kLossTag, kYellow, -900, -800},
        {"drawn", kDrawTag, kYellow, 0, 0},
        {"won for yellow, red to move", kWinTag, kRed, -900, -800},
    };
    ASSERT_TRUE(SetupPosition(pos, kEightPieces));
    settings.bookEnabled = true;
    for (const Case& c : cases) {
        bookData.databaseKeys = {pos.lockKey ^ c.tag};
        const int32_t v = SearchRoot(c.colour, -1000, 1000, 1, 4);
        EXPECT_GE(v, c.low) << c.name;
        EXPECT_LE(v, c.high) << c.name;
        EXPECT_EQ(search.nodeCount, 0u) << c.name;
    }
}

TEST_F(SearchTest, EightPieceNodeMissingFromTheDatabaseIsSearched) {
    flags.evalDisabled = true;
    ASSERT_TRUE(SetupPosition(pos, kEightPieces));
    const int32_t withoutBook = SearchRoot(kYellow, -1000, 1000, 1, 3);
    const uint64_t nodesWithoutBook = search.nodeCount;
    ASSERT_GT(nodesWithoutBook, 0u);

    // Without the book the database is not consulted, even when it holds the position.
    bookData.databaseKeys = {pos.lockKey ^ kWinTag};
    ClearHashTable(engine, false);
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, 1, 3), withoutBook);
    EXPECT_EQ(search.nodeCount, nodesWithoutBook);

    settings.bookEnabled = true;
    for (const bool withTable : {false, true}) {
        bookData.databaseKeys.clear();
        if (withTable)
            bookData.databaseKeys = {pos.lockKey ^ kWinTag ^ 1, pos.lockKey ^ kWinTag ^ 2};
        std::sort(bookData.databaseKeys.begin(), bookData.databaseKeys.end());
        ClearHashTable(engine, false);
        EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, 1, 3), withoutBook);
        EXPECT_EQ(search.nodeCount, nodesWithoutBook);
    }
}

// Seven pieces, red to move: the children have eight pieces. The child after red's move
// into column 2 is in the table as lost for yellow, under its mirror key.
TEST_F(SearchTest, DatabaseValuesReachTheRootFromEightPieceChildren) {
    flags.evalDisabled = true;
    ASSERT_TRUE(SetupPosition(pos, "1234566"));
    settings.bookEnabled = true;
    const ChildKeys child = KeysAfter(2, kRed);
    ASSERT_NE(child.lockKey, child.mirrorKey);
    bookData.databaseKeys = {child.mirrorKey ^ kLossTag};
    SearchRoot(kRed, -1000, 1000, 6, 2);
    for (int i = 0; i < 7; ++i) {
        const int32_t column = tables.moveOrder[i][1] + 1;
        const int32_t score = tables.orderScore[i][1];
        if (column == 2) {
            EXPECT_GE(score, 800);
            EXPECT_LE(score, 900);
        } else {
            EXPECT_EQ(score, 0) << "column " << column;
        }
    }
}

TEST_F(SearchTest, BookMoveIsTheOnlyMoveSearchedAndWorthAtLeast350) {
    flags.evalDisabled = true;
    settings.bookEnabled = true;

    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    bookData.bookLists[10] = {BookRecord{pos.lockKey, "63"}};
    IndexBook(bookData);
    EXPECT_EQ(SearchRoot(kYellow, -1000, 1000, kQuietLastColumn, 2), 350);
    EXPECT_EQ(SearchedRootColumns(tables), std::vector<int32_t>{6});
    EXPECT_EQ(EntryOf(pos.indexKey).Move(), 6);

    // Red threatens (4,6); the book's column 1 still replaces the block.
    SetPicture({".......", ".......", ".......", "......X", "XX..O.O", "OOO.X.X"});
    ASSERT_EQ(ColourToMove(), kYellow);
    bookData.bookLists[10] = {BookRecord{pos.lockKey, "1"}};
    IndexBook(bookData);
    EXPECT_GE(SearchRoot(kYellow, -1000, 1000, 3, 2), 350);
    EXPECT_EQ(SearchedRootColumns(tables), std::vector<int32_t>{1});

    // With red to move in the game position the book is not read at all, not even in
    // the eight-piece nodes after red's reply, where yellow is to move.
    bookData.bookLists[10].clear();
    IndexBook(bookData);
    SetPicture(kRedMustBlock);
    const int32_t withoutBook = SearchRoot(kRed, -1000, 1000, 3, 2);
    bookData.bookLists[7] = {BookRecord{pos.lockKey, "1"}};
    bookData.bookLists[8] = {BookRecord{KeysAfter(4, kRed).lockKey, "5"}};
    IndexBook(bookData);
    ClearHashTable(engine, false);
    EXPECT_EQ(SearchRoot(kRed, -1000, 1000, 3, 2), withoutBook);
    EXPECT_EQ(SearchedRootColumns(tables), std::vector<int32_t>{4});
    EXPECT_GT(tables.orderScore[0][1], -350);
}

// The quiet ten-piece position as a node at ply P (the game position holding 11 - P
// pieces), with a book entry for it: the book applies while P < 7 and fewer than 16
// pieces were in the game position. The node's children are leaves; all of them are
// worth 0, so the node is worth 350 exactly when the book applied.
TEST_F(SearchTest, BookAppliesOnlyAtShallowPliesEarlyInTheGame) {
    struct Case {
        const char* moves;
        uint32_t ply;  // of the node
        bool used;
    };
    const Case cases[] = {
        {kQuietMoves, 1, true},         {kQuietMoves, 5, true},
        {kQuietMoves, 7, false},        {"57663674527224", 1, true},  // 14 pieces
        {"5766367452366216", 1, false},                               // 16 pieces
    };
    flags.evalDisabled = true;
    settings.bookEnabled = true;
    for (const Case& c : cases) {
        ASSERT_TRUE(SetupPosition(pos, c.moves)) << c.moves;
        const uint16_t pieces = pos.moveCount;
        bookData.bookLists[pieces] = {BookRecord{pos.lockKey, "1"}};
        IndexBook(bookData);
        ClearHashTable(engine, false);
        pos.moveCount = static_cast<uint16_t>(pieces + 1 - c.ply);
        PrepareRoot(c.ply);
        search.ply = c.ply - 1;
        const int32_t v = Search(engine, kYellow, -1000, 1000, c.moves[pieces - 1] - '0');
        EXPECT_EQ(v, c.used ? 350 : 0) << c.moves << " at ply " << c.ply;
        bookData.bookLists[pieces].clear();
        IndexBook(bookData);
    }
}

// ---------------------------------------------------------------- quiescence

TEST_F(SearchTest, QuiesceWithoutThreatsIsTheEvaluationFromTheMoverSide) {
    SetPicture({".......", ".......", ".......", "XXX....", "OXO....", "XOO...."});
    pos.moveCount = 20;
    search.ply = 0;
    const int32_t evaluation = Evaluate(engine);
    ASSERT_EQ(evaluation, 300);
    EXPECT_EQ(QuiesceThreats(engine, kYellow, 1), 300);
    EXPECT_EQ(QuiesceThreats(engine, kRed, 1), -300);
    EXPECT_EQ(search.maxPly, 1u);
    EXPECT_EQ(search.ply, 0u);
}

TEST_F(SearchTest, QuiesceFollowsForcedRepliesAndCountsDoubleThreatsAsLost) {
    SetPicture(kStackedThreats);
    const PositionSnapshot before = PositionSnapshot::Take(pos);
    search.ply = 0;
    EXPECT_EQ(QuiesceThreats(engine, kRed, 3), 1 - 999)
        << "red blocks, yellow wins on top at ply 2";
    EXPECT_EQ(search.nodeCount, 1u);
    EXPECT_EQ(search.maxPly, 2u);
    EXPECT_TRUE(PositionSnapshot::Take(pos) == before);
    EXPECT_EQ(search.ply, 0u);

    SetPicture(kYellowDoubleThreat);
    search.nodeCount = 0;
    EXPECT_EQ(QuiesceThreats(engine, kRed, 4), 1 - 999);
    EXPECT_EQ(search.nodeCount, 0u);
}

// ---------------------------------------------------------------- state after a search

int pumpCalls = 0;
int stopAfterCalls = 0;
void StopAfterSomeNodes(void* context) {
    if (++pumpCalls >= stopAfterCalls) static_cast<Engine*>(context)->flags.abortSearch = true;
}

TEST_F(SearchTest, BoardKeysPlyAndHorizonAreRestoredAfterFinishedAndStoppedSearches) {
    struct Case {
        const char* name;
        bool forcedReply;  // kRedMustBlock instead of the quiet position
        uint32_t horizon;
        int32_t selectivity;
        int stopAfter;  // pump calls before the stop request; 0 = never
    };
    const Case cases[] = {
        {"finished", false, 6, 0, 0},
        {"stopped at the root", false, 6, 0, 1},
        {"stopped after a few nodes", false, 6, 0, 5},
        {"stopped deep in the tree", false, 6, 0, 200},
        {"forced reply with extensions, finished", true, 5, 3, 0},
        {"forced reply with extensions, stopped", true, 5, 3, 40},
    };
    hooks.context = &engine;
    hooks.eventPump = StopAfterSomeNodes;
    for (const Case& c : cases) {
        int32_t lastColumn = kQuietLastColumn;
        if (c.forcedReply) {
            SetPicture(kRedMustBlock);
            lastColumn = 3;
        } else {
            ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
        }
        ClearHashTable(engine, false);
        settings.selectivity = c.selectivity;
        flags.abortSearch = false;
        pumpCalls = 0;
        stopAfterCalls = c.stopAfter == 0 ? 1 << 30 : c.stopAfter;
        PrepareRoot(c.horizon);
        const PositionSnapshot before = PositionSnapshot::Take(pos);

        Search(engine, ColourToMove(), -1000, 1000, lastColumn);
        EXPECT_TRUE(PositionSnapshot::Take(pos) == before) << c.name;
        EXPECT_EQ(search.ply, 0u) << c.name;
        EXPECT_EQ(search.horizon, c.horizon) << c.name;
        EXPECT_EQ(flags.abortSearch, c.stopAfter != 0) << c.name << ": the stop was reached";
    }
}

// ---------------------------------------------------------------- engines side by side

struct SearchOutcome {
    int32_t value;
    uint64_t nodes;
    bool operator==(const SearchOutcome&) const = default;
};

// Searches moves in engine from a fresh start: the position set up, the table cleared,
// the noise generator reset.
SearchOutcome SearchFresh(Engine& engine, const char* moves, uint32_t horizon) {
    EXPECT_TRUE(SetupPosition(engine.pos, moves)) << moves;
    engine.random.Reset();
    ClearHashTable(engine, false);
    PrepareRoot(engine, horizon);
    const int32_t colour = engine.pos.yellowToMove ? kYellow : kRed;
    const int32_t value = Search(engine, colour, -1000, 1000, moves[std::strlen(moves) - 1] - '0');
    return {value, engine.search.nodeCount};
}

// Two engines share nothing: the same searches on two threads at once give the values and
// node counts they give one after the other. The openings draw evaluation noise, so a
// shared generator or table would show in the node counts.
TEST(EnginesSideBySide, SearchesOnTwoThreadsMatchTheSameSearchesInTurn) {
    struct Job {
        const char* moves;
        uint32_t horizon;
    };
    const std::vector<Job> jobs = {{"44", 10}, {kQuietMoves, 9}, {"4453", 10}, {"13712", 9}};
    const auto runAll = [&jobs](bool reversed) {
        Engine engine;
        AllocateHashTable(engine, kMinHashIndex);
        engine.settings.bookEnabled = false;
        std::vector<SearchOutcome> outcomes(jobs.size());
        for (size_t k = 0; k < jobs.size(); ++k) {
            const size_t i = reversed ? jobs.size() - 1 - k : k;
            outcomes[i] = SearchFresh(engine, jobs[i].moves, jobs[i].horizon);
        }
        return outcomes;
    };

    const std::vector<SearchOutcome> inTurn = runAll(false);
    std::vector<SearchOutcome> first, second;
    std::thread a([&] { first = runAll(false); });
    std::thread b([&] { second = runAll(true); });
    a.join();
    b.join();
    for (size_t i = 0; i < jobs.size(); ++i) {
        EXPECT_EQ(first[i], inTurn[i]) << jobs[i].moves;
        EXPECT_EQ(second[i], inTurn[i]) << jobs[i].moves;
        EXPECT_GT(inTurn[i].nodes, 1000u) << jobs[i].moves;
    }
}

}  // namespace
}  // namespace trevalk::testing
