// Board model: free rows, the three position keys, the four-in-a-row tests and the
// principal-variation table.
#include <string>

#include "engine_test_support.h"

namespace trevalk::testing {
namespace {

class BoardTest : public EngineTest {};

TEST_F(BoardTest, FreeRowIsTheLowestEmptySquareOfEachColumn) {
    SetPicture({".O.....", ".X..X..", ".OO.O..", ".XX.X..", ".OO.O..", ".XX.XX."});
    const int32_t expected[8] = {0, 6, 0, 2, 6, 1, 5, 6};
    for (int32_t c = 1; c <= 7; ++c) {
        EXPECT_EQ(FreeRowOf(pos, c), expected[c]) << "column " << c;
        EXPECT_EQ(pos.freeRow[c], expected[c]) << "freeRow of column " << c;
    }
    // The edge columns' neighbours are read by the evaluation; they stay 0.
    EXPECT_EQ(pos.freeRow[0], 0);
    EXPECT_EQ(pos.freeRow[8], 0);
}

TEST_F(BoardTest, MakingAndTakingBackAPieceRestoresAllThreeKeys) {
    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    const PositionSnapshot before = PositionSnapshot::Take(pos);
    for (int32_t c = 1; c <= 7; ++c) {
        const int32_t r = pos.freeRow[c];
        if (r == 0) continue;
        for (const int32_t colour : {kYellow, kRed}) {
            const int ci = ColourIndex(colour);
            SetSquare(pos, ci, c, r, colour);
            EXPECT_NE(pos.lockKey, before.lockKey);
            EXPECT_NE(pos.indexKey, before.indexKey);
            EXPECT_NE(pos.mirrorKey, before.mirrorKey);
            EXPECT_EQ(pos.board[c][r], colour);
            SetSquare(pos, ci, c, r, kEmpty);
            EXPECT_TRUE(PositionSnapshot::Take(pos) == before)
                << "column " << c << " colour " << colour;
        }
    }
}

struct KeysOf {
    uint32_t lock, index, mirror;
};
KeysOf KeysAfterMoves(const std::string& moves) {
    Position pos{};
    EXPECT_TRUE(SetupPosition(pos, moves.c_str())) << moves;
    return {pos.lockKey, pos.indexKey, pos.mirrorKey};
}

std::string Mirrored(const std::string& moves) {
    std::string out = moves;
    for (char& m : out) m = static_cast<char>('0' + 8 - (m - '0'));
    return out;
}

TEST_F(BoardTest, KeysDependOnlyOnWhichColourStandsWhere) {
    struct Case {
        const char* a;
        const char* b;
        bool same;
    };
    const Case cases[] = {
        {"4453", "5344", true},        // same squares, other move order
        {"1234567", "7654321", true},  // a whole row in both directions
        {"44332211", "22113344", true},
        {"4453", "4435", false},  // red and yellow swapped on 3 and 5
        {"12", "21", false},
        {"4453", "5443", false},  // column 4 stacked the other way round
    };
    for (const Case& c : cases) {
        const KeysOf a = KeysAfterMoves(c.a);
        const KeysOf b = KeysAfterMoves(c.b);
        EXPECT_EQ(a.lock == b.lock, c.same) << c.a << " / " << c.b;
        EXPECT_EQ(a.index == b.index, c.same) << c.a << " / " << c.b;
        EXPECT_EQ(a.mirror == b.mirror, c.same) << c.a << " / " << c.b;
    }
}

TEST_F(BoardTest, MirrorKeyIsTheLockKeyOfTheMirroredPosition) {
    for (const std::string moves : {"1235", "4453", "2211766", "5766367452", "1"}) {
        const KeysOf original = KeysAfterMoves(moves);
        const KeysOf mirrored = KeysAfterMoves(Mirrored(moves));
        EXPECT_EQ(original.mirror, mirrored.lock) << moves;
        EXPECT_EQ(mirrored.mirror, original.lock) << moves;
        EXPECT_NE(original.lock, original.mirror) << moves << " is not symmetric";
    }
}

TEST_F(BoardTest, SymmetricPositionsHaveEqualLockAndMirrorKeys) {
    for (const char* moves : {"", "4", "44", "3355", "444444", kSymmetricMoves}) {
        const KeysOf keys = KeysAfterMoves(moves);
        EXPECT_EQ(keys.lock, keys.mirror) << '"' << moves << '"';
    }
}

// One four-in-a-row question: would a piece of colour on the empty square (column, row)
// of the pictured board complete four (WinsAt), and would it without the vertical
// direction (CompletesLine)?
struct LineCase {
    const char* name;
    Picture board;
    int32_t column, row, colour;
    bool wins, line;
};

const LineCase kLineCases[] = {
    {"three left of the square, bottom row",
     {".......", ".......", ".......", ".......", ".......", "XXX...."},
     4,
     6,
     kYellow,
     true,
     true},
    {"square in column 1, three to its right",
     {".......", ".......", ".......", ".......", ".......", ".XXX..."},
     1,
     6,
     kYellow,
     true,
     true},
    {"square in column 7, three to its left",
     {".......", ".......", ".......", ".......", ".......", "...XXX."},
     7,
     6,
     kYellow,
     true,
     true},
    {"gap pattern X X _ X",
     {".......", ".......", ".......", ".......", ".......", "XX.X..."},
     3,
     6,
     kYellow,
     true,
     true},
    {"gap pattern X _ X X",
     {".......", ".......", ".......", ".......", ".......", "X.XX..."},
     2,
     6,
     kYellow,
     true,
     true},
    {"top row, square in column 7",
     {"....XX.", "....OO.", "....XX.", "...OXO.", "...XOX.", "...OXO."},
     7,
     1,
     kYellow,
     false,
     false},
    {"top row, three beside the square",
     {"...XXX.", "...OOO.", "...XXX.", "...OOO.", "...XXX.", "...OOO."},
     7,
     1,
     kYellow,
     true,
     true},
    {"only two beside the square at column 1",
     {".......", ".......", ".......", ".......", ".......", ".XX...."},
     1,
     6,
     kYellow,
     false,
     false},
    {"only two beside the square at column 7",
     {".......", ".......", ".......", ".......", ".......", "....XX."},
     7,
     6,
     kYellow,
     false,
     false},
    {"line broken by an opponent piece",
     {".......", ".......", ".......", ".......", ".......", "XX.OX.."},
     3,
     6,
     kYellow,
     false,
     false},
    {"three of the other colour",
     {".......", ".......", ".......", ".......", ".......", "XXX...."},
     4,
     6,
     kRed,
     false,
     false},
    {"diagonal up to the right, square on top",
     {".......", ".......", ".......", "..XO...", ".XOX...", "XOXO..."},
     4,
     3,
     kYellow,
     true,
     true},
    {"diagonal with a gap",
     {".......", ".......", "...X...", "...O...", ".XOX...", "XOXO..."},
     3,
     4,
     kYellow,
     true,
     true},
    {"diagonal from the top-left corner",
     {".......", ".X.....", ".OX....", ".XOX...", ".OXO...", ".XOX..."},
     1,
     1,
     kYellow,
     true,
     true},
    {"diagonal with a gap next to the top-left corner",
     {"X......", "O......", "X.X....", "O.OX...", "X.XO...", "O.OX..."},
     2,
     2,
     kYellow,
     true,
     true},
    {"anti-diagonal into the bottom-right corner",
     {".......", ".......", "...X...", "...OX..", "...XOX.", "...OXO."},
     7,
     6,
     kYellow,
     true,
     true},
    {"anti-diagonal of the other colour",
     {".......", ".......", "...X...", "...OX..", "...XOX.", "...OXO."},
     7,
     6,
     kRed,
     false,
     false},
    {"vertical: three own pieces below",
     {".......", ".......", ".......", "X......", "X......", "X......"},
     1,
     3,
     kYellow,
     true,
     false},
    {"vertical: three own pieces above never count",
     {".X.....", ".X.....", ".X.....", ".......", ".O.....", ".O....."},
     2,
     4,
     kYellow,
     false,
     false},
    {"vertical: an opponent piece among the three",
     {".......", ".......", ".......", "X......", "O......", "X......"},
     1,
     3,
     kYellow,
     false,
     false},
    {"vertical: two below the square and the floor",
     {".......", ".......", ".......", ".......", "X......", "X......"},
     1,
     4,
     kYellow,
     false,
     false},
    {"vertical in column 7 reaching the top row",
     {".......", "......X", "......X", "......X", "......O", "......O"},
     7,
     1,
     kYellow,
     true,
     false},
};

TEST_F(BoardTest, WinsAtAndCompletesLineAtTheEdgesOfTheBoard) {
    for (const LineCase& c : kLineCases) {
        SetPicture(c.board);
        ASSERT_EQ(pos.board[c.column][c.row], kEmpty) << c.name;
        EXPECT_EQ(WinsAt(pos, c.column, c.row, c.colour), c.wins) << c.name;
        EXPECT_EQ(CompletesLine(pos, c.column, c.row, c.colour), c.line) << c.name;
    }
}

TEST_F(BoardTest, UpdatePvPrefixesTheLineOfTheNextPly) {
    ClearPv(tables);
    UpdatePv(tables, 6, 5);
    UpdatePv(tables, 4, 4);
    tables.pvTable[2][6] = 7;  // a stale entry behind the line that is copied in
    UpdatePv(tables, 2, 3);
    EXPECT_EQ(tables.pvTable[2][2], 2);
    EXPECT_EQ(tables.pvTable[2][3], 4);
    EXPECT_EQ(tables.pvTable[2][4], 6);
    EXPECT_EQ(tables.pvTable[2][5], 0);
    EXPECT_EQ(tables.pvTable[2][6], 7) << "copying stops after the terminating 0";
    EXPECT_EQ(tables.pvTable[3][3], 4);
    EXPECT_EQ(tables.pvTable[3][4], 6);
}

TEST_F(BoardTest, UpdatePvIgnoresPlyThirteenAndEndsPlyTwelveAfterOneMove) {
    ClearPv(tables);
    UpdatePv(tables, 3, 13);
    UpdatePv(tables, 3, 20);
    for (const auto& row : tables.pvTable)
        for (const int32_t move : row) ASSERT_EQ(move, 0);

    UpdatePv(tables, 5, 12);
    EXPECT_EQ(tables.pvTable[11][11], 5);
    EXPECT_EQ(tables.pvTable[11][12], 0);
    // A deeper move recorded afterwards is not linked into the line at ply 12.
    UpdatePv(tables, 6, 13);
    UpdatePv(tables, 2, 11);
    EXPECT_EQ(tables.pvTable[10][10], 2);
    EXPECT_EQ(tables.pvTable[10][11], 5);
    EXPECT_EQ(tables.pvTable[10][12], 0);
}

}  // namespace
}  // namespace trevalk::testing
