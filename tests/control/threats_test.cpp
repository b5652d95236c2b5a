// The threats of a position: squares where yellow or red would complete four, in every
// direction, above the discs as well as on them, with their rows counted from the bottom.
#include "control/threats.h"

#include <gtest/gtest.h>

#include <vector>

namespace trevalk {
namespace {

TEST(Threats, ListsEverySquareThatCompletesFour) {
    struct Case {
        const char* moves;
        std::vector<Threat> threats;
    };
    const Case cases[] = {
        {"", {}},
        {"4455", {}},  // two in a row each: nothing yet
        // Yellow 4, 5, 6 on the second row (3 below it is yellow's, so square 3 of row 2
        // floats on it) and red 4, 5, 6 on the first.
        {"3445566", {{3, 2, true, false}, {7, 1, false, true}, {7, 2, true, false}}},
        // Three yellow discs in column 1: the square on top of them.
        {"12121", {{1, 4, true, false}}},
        // Both sides: yellow's three in column 1 and red's in column 2.
        {"121212", {{1, 4, true, false}, {2, 4, false, true}}},
        // Yellow's diagonal 1-1, 2-2, 3-3: its end, row 4 of the empty column 4, floats.
        {"1223533", {{4, 4, true, false}}},
    };
    for (const Case& c : cases) EXPECT_EQ(FindThreats(c.moves), c.threats) << c.moves;
}

TEST(Threats, TellsOddRowsFromEvenOnes) {
    // Yellow 4, 5, 6 on row 1 and red on row 2 (column 1 for the fillers): squares 3 and 7
    // of row 1 are yellow's odd-row threats, those of row 2 red's even-row ones.
    const std::vector<Threat> threats = FindThreats("4455661111");
    ASSERT_EQ(threats.size(), 4u);
    for (const Threat& t : threats) {
        EXPECT_EQ(t.OddRow(), t.row == 1);
        EXPECT_EQ(t.yellow, t.OddRow());
        EXPECT_EQ(t.red, !t.OddRow());
    }
}

TEST(Threats, AGameWithTheSameThreatForBothSides) {
    // Yellow 1, 2, 3 and red 1, 2, 3 one row up (red moved last): square 4 of row 1
    // completes yellow's row, square 4 of row 2 red's, and neither the other's.
    const std::vector<Threat> threats = FindThreats("112233");
    EXPECT_EQ(threats, (std::vector<Threat>{{4, 1, true, false}, {4, 2, false, true}}));
}

}  // namespace
}  // namespace trevalk
