// Static evaluation: threats on squares that cannot be played yet, scored by the parity
// rule (rows 2 and 4 are good for the side that began, rows 1, 3 and 5 for the other),
// the potential threats of the second pass, and the noise of the first moves.
#include "engine/evaluate.h"

#include <random>
#include <set>

#include "engine/bitboard.h"
#include "engine_test_support.h"

namespace trevalk::testing {
namespace {

class EvaluateTest : public EngineTest {
  protected:
    // Sets up the pictured board as a late position (no noise, not early) unless told
    // otherwise; yellow began unless startColour says red did.
    void Board(const Picture& picture, uint16_t moveCount = 20, int32_t startColour = kYellow) {
        SetPicture(picture);
        pos.moveCount = moveCount;
        pos.startColour = startColour;
        search.ply = 0;
    }
};

// Red ('O') threatens on row 4 in columns 1 and 5, both on hanging squares.
const Picture kTwoRedEvenThreats = {".......", ".......", ".......",
                                    ".OOO...", ".XOX...", ".OXX..."};

// Yellow threatens on row 4 in column 4; nothing else on the board completes a line.
const Picture kYellowEvenThreat = {".......", ".......", ".......",
                                   "XXX....", "OXO....", "XOO...."};

TEST_F(EvaluateTest, DisabledEvaluationIsZero) {
    Board(kTwoRedEvenThreats);
    ASSERT_EQ(Evaluate(engine), -400);
    flags.evalDisabled = true;
    EXPECT_EQ(Evaluate(engine), 0);
    pos.moveCount = 4;  // no noise either
    EXPECT_EQ(Evaluate(engine), 0);
}

TEST_F(EvaluateTest, ScoresThreatsByTheParityRule) {
    struct Case {
        const char* name;
        Picture board;
        uint16_t moveCount;
        int32_t startColour;
        int32_t expected;
    };
    const Case cases[] = {
        {"empty board",
         {".......", ".......", ".......", ".......", ".......", "......."},
         20,
         kYellow,
         0},
        {"scattered pieces without pairs",
         {".......", ".......", ".......", ".......", ".......", "X.O.X.O"},
         20,
         kYellow,
         0},
        {"even-row threat of the side that began", kYellowEvenThreat, 20, kYellow, 300},
        {"even-row threats of the other side in two columns", kTwoRedEvenThreats, 20, kYellow,
         -400},
        {"the same with colours swapped and red beginning",
         {".......", ".......", ".......", ".XXX...", ".OXO...", ".XOO..."},
         20,
         kRed,
         400},
        // Yellow threatens on row 4 in column 1, red on row 2 in column 7.
        {"own even threat against one column of other even threats",
         {".......", ".......", ".....O.", ".XXXOX.", ".XOOOX.", ".OXOXX."},
         20,
         kYellow,
         0},
        // Column 5 holds red's row-4 threat and yellow's (diagonal) one; column 1 only red's.
        {"other even threats in two columns, one shared with an own threat",
         {".......", ".......", "...X...", ".OOO...", ".XOX.X.", ".OXX.XX"},
         20,
         kYellow,
         -400},
        // Red threatens on row 5 in columns 1 and 5 (pass 2 left out: early).
        {"odd-row threat of the other side",
         {".......", ".......", ".......", ".......", ".OOO...", ".XXO..."},
         12,
         kYellow,
         -300},
        // Late, pass 2 subtracts red's potential odd-row threats on (1,3), (5,5), (6,5).
        {"odd-row threat with three potential odd-row threats",
         {".......", ".......", ".......", ".......", ".OOO...", ".XXO..."},
         20,
         kYellow,
         -303},
        // Early: only squares level with or below a neighbour's surface count; (4,3) is
        // level with the free square of column 3.
        {"odd-row threat level with the neighbour's surface, early",
         {".......", ".......", ".......", "..O....", ".OX....", "OXX...."},
         12,
         kYellow,
         -300},
        // Yellow's odd-row threat on (4,3) and its potential threats on (3,4) and (4,4):
        // G = 2 and D > 0 add one point. Red's potential threat on (3,3) lies above
        // column 3's first even-row square and is not counted.
        {"potential threats with an own odd-row threat",
         {".......", ".......", ".......", "XX..X..", "OX..OX.", "XO..OOX"},
         20,
         kYellow,
         3},
        // Red's row-4 threat in column 4 alone (B = 1) and red's potential odd-row
        // threats on (2,3) and (4,5): -2, and one more because B > 0 and H > 1.
        {"one column of other even threats with two potential odd-row threats",
         {".......", ".......", "....O..", "..O.X..", "..O.X..", ".OX.O.."},
         20,
         kYellow,
         -3},
        // Potential threats on (4,4) (the pattern X _ X beside it) and (5,2), red's on
        // (5,3), and yellow's odd-row threat on (4,3): 2 - 1, plus one for D and G.
        {"potential threat with the gap inside the window",
         {".......", ".......", ".......", "X.X....", "OXO....", "XOX...."},
         20,
         kYellow,
         2},
        // Red's row-5 threats stand below its row-4 threats: the columns stop there.
        {"an odd-row threat hides the even-row threat above it",
         {".......", ".......", ".......", ".OOO...", ".OOO...", ".XOX..."},
         12,
         kYellow,
         -300},
    };
    for (const Case& c : cases) {
        Board(c.board, c.moveCount, c.startColour);
        EXPECT_EQ(Evaluate(engine), c.expected) << c.name;
    }
}

// Yellow's pair on row 4 makes potential even-row threats on (3,4) and (4,4): one point
// per column in the second pass, which runs only once moveCount + ply reaches 20.
TEST_F(EvaluateTest, SecondPassRunsOnlyOutsideTheEarlyPhase) {
    const Picture pair = {".......", ".......", ".......", "XX.....", "OX.....", "XO....."};
    Board(pair, 9);
    search.ply = 10;
    EXPECT_EQ(Evaluate(engine), 0) << "moveCount + ply = 19 is early";
    search.ply = 11;
    EXPECT_EQ(Evaluate(engine), 2) << "moveCount + ply = 20";
    // With red as the side that began, yellow's pair no longer counts on row 4; instead
    // yellow's (1,6)-(2,5) diagonal makes (4,3) a potential odd-row threat against red.
    Board(pair, 20, kRed);
    EXPECT_EQ(Evaluate(engine), 1);
}

TEST_F(EvaluateTest, NoiseOnlyWhileTheGameHasFewerThanNinePieces) {
    Board(kTwoRedEvenThreats, 8);
    std::set<int32_t> seen;
    for (int i = 0; i < 1000; ++i) {
        const int32_t v = Evaluate(engine);
        ASSERT_GE(v, -412);
        ASSERT_LE(v, -388);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 25u) << "every offset from -12 to +12 occurs";

    Board(kTwoRedEvenThreats, 9);
    for (int i = 0; i < 50; ++i) ASSERT_EQ(Evaluate(engine), -400);
}

TEST_F(EvaluateTest, MakesThreatCountsOnlyWindowsInsideTheBoard) {
    struct Case {
        const char* name;
        Picture board;
        int32_t column, row, colour;
        bool expected;
    };
    const Case cases[] = {
        {"window through column 0 is not counted",
         {".......", ".......", ".......", ".......", ".......", "X.XO..."},
         2,
         6,
         kYellow,
         false},
        {"window through row 0 is not counted",
         {"....X..", ".......", "..X....", ".O.....", ".......", "......."},
         4,
         2,
         kYellow,
         false},
        {"window through column 8 is not counted",
         {".......", ".......", ".......", "...OX.X", ".......", "......."},
         6,
         4,
         kYellow,
         false},
        {"window through row 7 is not counted",
         {".......", ".......", "O......", ".X.....", ".......", "...X..."},
         3,
         5,
         kYellow,
         false},
        {"two own and one empty at the right edge",
         {".......", ".......", ".......", ".......", ".......", "....XX."},
         7,
         6,
         kYellow,
         true},
        {"gap pattern",
         {".......", ".......", ".......", "X..X...", "O..O...", "X..X..."},
         2,
         4,
         kYellow,
         true},
        {"anti-diagonal",
         {".......", ".......", ".......", "..X....", ".XO....", ".OX...."},
         4,
         3,
         kYellow,
         true},
        {"the other colour's pair",
         {".......", ".......", ".......", "X..X...", "O..O...", "X..X..."},
         2,
         4,
         kRed,
         false},
        {"vertical pairs are not tested",
         {".......", ".......", ".......", "..X....", "..X....", "..O...."},
         3,
         3,
         kYellow,
         false},
        {"three own already in the window",
         {".......", ".......", ".......", ".......", ".......", "XXX.O.."},
         4,
         6,
         kYellow,
         false},
    };
    for (const Case& c : cases) {
        Board(c.board);
        ASSERT_EQ(pos.board[c.column][c.row], kEmpty) << c.name;
        EXPECT_EQ(MakesThreat(pos, c.column, c.row, c.colour), c.expected) << c.name;
    }
}

// The evaluation reads threats from bitboards; on every empty square they must agree with
// the square-by-square definitions, on random boards of every filling.
TEST_F(EvaluateTest, BitboardThreatsAgreeWithTheSquareTests) {
    std::mt19937 random(20261212);
    for (int board = 0; board < 2000; ++board) {
        ClearBoard(pos);
        const int pieces = static_cast<int>(random() % 43);
        for (int i = 0; i < pieces; ++i) {
            const int32_t c = static_cast<int32_t>(random() % 7) + 1;
            const int32_t r = FreeRowOf(pos, c);
            if (r == 0) continue;
            const int32_t colour = random() % 2 ? kYellow : kRed;
            SetSquare(pos, ColourIndex(colour), c, r, colour);
        }
        const uint64_t occupied = pos.pieces[0] | pos.pieces[1];
        const uint64_t empty = kBoardMask & ~occupied;
        for (const int32_t colour : {kYellow, kRed}) {
            const uint64_t own = pos.pieces[ColourIndex(colour)];
            const uint64_t lines = LineWinSquares(own);
            const uint64_t wins = WinSquares(own);
            const uint64_t makes = ThreatMakingSquares(own, empty);
            for (int32_t c = 1; c <= 7; ++c) {
                for (int32_t r = 1; r <= 6; ++r) {
                    if (pos.board[c][r] != kEmpty) continue;
                    const uint64_t bit = SquareBit(c, r);
                    ASSERT_EQ((lines & bit) != 0, CompletesLine(pos, c, r, colour)) << c << r;
                    ASSERT_EQ((wins & bit) != 0, WinsAt(pos, c, r, colour)) << c << r;
                    ASSERT_EQ((makes & bit) != 0, MakesThreat(pos, c, r, colour)) << c << r;
                }
            }
        }
    }
}

}  // namespace
}  // namespace trevalk::testing
