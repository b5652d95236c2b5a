// The tally of the person's results per level and colour, and how it is kept in the
// settings file.
#include "control/resultstally.h"

#include <gtest/gtest.h>

namespace trevalk {
namespace {

TEST(ResultsTallyTest, CountsPerLevelAndColour) {
    ResultsTally tally;
    EXPECT_TRUE(tally.Empty());
    tally.Record(3, true, GameResult::Won);
    tally.Record(3, true, GameResult::Won);
    tally.Record(3, true, GameResult::Lost);
    tally.Record(3, false, GameResult::Drawn);
    tally.Record(kLevelCount, false, GameResult::Lost);
    // A level outside the table (a damaged settings file) is not counted anywhere.
    tally.Record(0, true, GameResult::Won);
    tally.Record(kLevelCount + 1, true, GameResult::Won);
    EXPECT_EQ(tally.Counts(3, true), (ResultCounts{2, 0, 1}));
    EXPECT_EQ(tally.Counts(3, false), (ResultCounts{0, 1, 0}));
    EXPECT_EQ(tally.Counts(kLevelCount, false), (ResultCounts{0, 0, 1}));
    EXPECT_EQ(tally.Counts(1, true), ResultCounts{});
    EXPECT_EQ(tally.Counts(0, true), ResultCounts{});
    EXPECT_FALSE(tally.Empty());
    tally.Reset();
    EXPECT_TRUE(tally.Empty());
}

TEST(ResultsTallyTest, SettingsValuesComeBack) {
    ResultsTally tally;
    tally.Record(2, false, GameResult::Won);
    tally.Record(2, false, GameResult::Lost);
    EXPECT_EQ(ResultsTally::Key(2, false), "Stufe2Rot");
    EXPECT_EQ(ResultsTally::Key(6, true), "Stufe6Gelb");
    ResultsTally again;
    for (int level = 1; level <= kLevelCount; ++level)
        for (const bool yellow : {true, false})
            again.Read(level, yellow, tally.Value(level, yellow));
    for (int level = 1; level <= kLevelCount; ++level)
        for (const bool yellow : {true, false})
            EXPECT_EQ(again.Counts(level, yellow), tally.Counts(level, yellow)) << level;
}

// A hand-edited or damaged value counts as no games rather than a wrong count.
TEST(ResultsTallyTest, DamagedValuesCountAsNoGames) {
    const struct {
        const char* value;
        ResultCounts counts;
    } cases[] = {
        {"5 1 2", {5, 1, 2}}, {" 5\t1 2 ", {5, 1, 2}}, {"", {}},
        {"5 1", {}},          {"5 1 2 7", {}},         {"5 -1 2", {}},
        {"5 x 2", {}},        {"5,1,2", {}},           {"99999999999 0 0", {}},
    };
    for (const auto& tc : cases) {
        ResultsTally tally;
        tally.Record(4, true, GameResult::Won);
        tally.Read(4, true, tc.value);
        EXPECT_EQ(tally.Counts(4, true), tc.counts) << '"' << tc.value << '"';
    }
}

}  // namespace
}  // namespace trevalk
