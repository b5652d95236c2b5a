// The best column of a rating and the marks of the columns.
#include "control/rating.h"

#include <gtest/gtest.h>

namespace trevalk {
namespace {

Rating MakeRating(const char* verdicts, std::array<std::optional<int>, 7> scores = {}) {
    Rating rating;
    for (int c = 0; c < 7; ++c) rating.verdicts[static_cast<size_t>(c)] = verdicts[c];
    rating.scores = scores;
    return rating;
}

TEST(RatingTest, TheBestColumnHasTheBestVerdictThenScoreThenIsNearestTheCentre) {
    const std::optional<int> none;
    const struct {
        const char* verdicts;
        std::array<std::optional<int>, 7> scores;
        int32_t best;
    } cases[] = {
        {"-------", {}, 3},   // all lost: the centre
        {"--=-=--", {}, 2},   // a draw beats a loss; 3 is nearer than 5
        {"+-=----", {}, 0},   // a win beats all
        {"%%%%%%+", {}, 6},   // full columns are never chosen
        {"???????", {}, -1},  // a cancelled rating
        {"%%%%%%%", {}, -1},
        {"+--+---", {2, -5, -5, 1, -5, -5, -5}, 0},  // the sooner win
        {"---=---", {-3, -9, -9, 0, -2, -9, -9}, 3},
        {"-------", {-3, -9, -9, -8, -2, -9, -9}, 4},   // the later loss
        {"+--+---", {none, -5, -5, 1, -5, -5, -5}, 3},  // an unknown score ties
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.verdicts);
        EXPECT_EQ(BestRatedColumn(MakeRating(c.verdicts, c.scores)), c.best);
    }
}

TEST(RatingTest, AColumnsMarkIsItsScoreWithExactScoresElseItsVerdict) {
    const Rating rating = MakeRating("+=-%?+-", {18, 0, -18, {}, {}, {}, {}});
    const struct {
        int32_t column;
        bool exact;
        const char* text;
    } cases[] = {
        {0, false, "+"}, {0, true, "+1"}, {1, true, "="},  {2, true, "-1"}, {3, true, ""},
        {4, true, ""},   {5, true, "+"},  {6, false, "-"}, {-1, true, ""},  {7, true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.column);
        EXPECT_EQ(ColumnMarkText(rating, c.column, c.exact, 6), c.text);
    }
}

}  // namespace
}  // namespace trevalk
