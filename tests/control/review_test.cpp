// The review of a game: the marks of a small table of games whose marks trevalk-solver's
// column results decide, the values at the end of a won, a drawn and an unfinished game,
// a stop, and the games the review accepts.
#include "control/review.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "control/bookfiles.h"

namespace trevalk {
namespace {

class ReviewTest : public ::testing::Test {
  protected:
    static void SetUpTestSuite() {
        LoadBook(book_, TREVALK_DATA_DIR);
        prover_ = new Prover(2, 20);
        prover_->LoadProofDatabase(TREVALK_DATA_DIR);
    }
    static void TearDownTestSuite() {
        delete prover_;
        prover_ = nullptr;
    }

    static GameReview Review(const std::string& moves, const Prover::Poll& stop = nullptr,
                             std::vector<int>* order = nullptr) {
        std::vector<int> columns;
        EXPECT_EQ(ReadReviewGame(moves, columns), MoveStringProblem::None) << moves;
        const auto onMove = [&](const MoveReview& move) {
            if (order != nullptr) order->push_back(move.number);
        };
        return ReviewGame(columns, *prover_, &book_, ReviewOptions{}, onMove, stop);
    }

    // A whole review, kept for the tests that look at the same game.
    static const GameReview& ReviewOf(const std::string& moves) {
        static std::map<std::string, GameReview> done;
        const auto found = done.find(moves);
        if (found != done.end()) return found->second;
        return done.emplace(moves, Review(moves)).first->second;
    }

    // The marks of a review, "-" for none, separated by blanks.
    static std::string Marks(const GameReview& review) {
        std::string marks;
        for (const MoveReview& move : review.moves) {
            const std::string mark = MoveMarkText(move.mark);
            marks += (marks.empty() ? "" : " ") + (mark.empty() ? std::string("-") : mark);
        }
        return marks;
    }

    static inline BookData book_;
    static inline Prover* prover_ = nullptr;
};

// A reviewed game hangs together: each move's value is the negated best value of the
// position its opponent then faces, and a move never does better than the best value.
void ExpectConsistent(const GameReview& review, const std::string& moves) {
    ASSERT_EQ(review.moves.size(), moves.size());
    for (size_t i = 0; i < review.moves.size(); ++i) {
        const MoveReview& move = review.moves[i];
        EXPECT_EQ(move.number, static_cast<int>(i) + 1);
        EXPECT_EQ(move.column, moves[i] - '0');
        EXPECT_EQ(move.yellow, i % 2 == 0);
        EXPECT_LE(move.after.Sign(), move.before.Sign()) << moves << " move " << i + 1;
        if (i + 1 < review.moves.size()) {
            EXPECT_EQ(review.moves[i + 1].before, move.after.Negated())
                << moves << " move " << i + 1;
        }
    }
}

TEST_F(ReviewTest, MarksEveryMoveAsTheSolversColumnResultsSay) {
    // From the empty board only the centre wins (columns 3 and 5 draw); after 44 again
    // only 4 wins, so 3 gives the win away. 4623567663145 gives 10 for columns 2 and 3
    // and 5 for column 5 (trevalk-solver --all); the 42-move game fills the board.
    struct Case {
        std::string moves;
        std::string marks;
    };
    const Case cases[] = {
        {"443", "! - ??"},
        {"3", "??"},
        {"4623567663145517257436", "! - - - ?? - - - - - - - - ? ? ? ? ?? ?? - - -"},
        {"323365136332172774542116654276454462171755",
         "?? ?? ?? ! - ?? ?? - - - - ?? ?? ?? ?? ? ? ?? ?? ! - ?? ?? - ? ? - ?? ?? ?? - ! ! ! "
         "- - - - - - - -"},
    };
    for (const Case& c : cases) {
        const GameReview& review = ReviewOf(c.moves);
        EXPECT_FALSE(review.stopped);
        EXPECT_EQ(Marks(review), c.marks) << c.moves;
        ExpectConsistent(review, c.moves);
    }
}

TEST_F(ReviewTest, GivesExactValuesFromTwelvePiecesAndNamesTheBestColumn) {
    const GameReview& review = ReviewOf("4623567663145517257436");
    ASSERT_EQ(review.moves.size(), 22u);
    // Move 14 from 4623567663145: column 5 (5) where columns 2 and 3 give 10.
    const MoveReview& move = review.moves[13];
    EXPECT_EQ(move.before, (ReviewValue{10, true}));
    EXPECT_EQ(move.after, (ReviewValue{5, true}));
    EXPECT_EQ(move.mark, MoveMark::Inaccuracy);
    EXPECT_EQ(move.bestColumn, 3);  // nearer the centre than 2
    EXPECT_EQ(move.yellow, false);
    // The first move: a win, known as such only.
    EXPECT_EQ(review.moves[0].before, (ReviewValue{1, false}));
    EXPECT_EQ(review.moves[0].before.Text(), "+");
    // A move that gives the win away names a winning column: from 4623, 5 loses.
    EXPECT_EQ(review.moves[4].mark, MoveMark::Blunder);
    EXPECT_NE(review.moves[4].bestColumn, 5);
}

TEST_F(ReviewTest, ValuesTheLastMoveOfAWonADrawnAndAnUnfinishedGame) {
    // Yellow's fourth disc in column 1 wins at once: 22 - 4.
    GameReview review = Review("1212121");
    ASSERT_EQ(review.moves.size(), 7u);
    EXPECT_EQ(review.moves[6].before, (ReviewValue{18, true}));
    EXPECT_EQ(review.moves[6].after, (ReviewValue{18, true}));
    EXPECT_EQ(review.moves[6].bestColumn, 1);

    // The last square: one column open, a draw, no mark.
    const GameReview& full = ReviewOf("323365136332172774542116654276454462171755");
    ASSERT_EQ(full.moves.size(), 42u);
    const MoveReview& last = full.moves[41];
    EXPECT_EQ(last.openColumns, 1);
    EXPECT_EQ(last.before, (ReviewValue{0, true}));
    EXPECT_EQ(last.after, (ReviewValue{0, true}));
    EXPECT_EQ(last.mark, MoveMark::None);
    EXPECT_EQ(last.after.Text(), "0");

    // Unfinished: the last move's value comes from the position after it (44 then 3:
    // yellow lost, known as such only).
    review = Review("443");
    ASSERT_EQ(review.moves.size(), 3u);
    EXPECT_EQ(review.moves[2].after, (ReviewValue{-1, false}));
    EXPECT_EQ(review.moves[2].after.Text(), "-");
    EXPECT_EQ(review.moves[2].bestColumn, 4);
}

TEST_F(ReviewTest, ReportsEveryMoveOnceFromTheEnd) {
    std::vector<int> order;
    const GameReview review = Review("4623567663145517257436", nullptr, &order);
    ASSERT_EQ(order.size(), 22u);
    EXPECT_EQ(order.front(), 22);
    std::vector<int> sorted = order;
    std::sort(sorted.begin(), sorted.end());
    for (int i = 0; i < 22; ++i) EXPECT_EQ(sorted[static_cast<size_t>(i)], i + 1);
    EXPECT_EQ(review.moves.size(), 22u);
}

TEST_F(ReviewTest, StopsWithTheMovesReviewedSoFar) {
    // Stopped as soon as the first move arrives: the long early positions stay unsolved.
    std::vector<int> order;
    const std::string game = "44444333314766777373116222222155555511766";
    const GameReview review = Review(
        game, [&] { return !order.empty(); }, &order);
    EXPECT_TRUE(review.stopped);
    EXPECT_LT(review.moves.size(), game.size());
    EXPECT_GE(review.moves.size(), order.size());
    for (const MoveReview& move : review.moves) EXPECT_GT(move.number, 9);

    // Stopped before anything: nothing reviewed, and the prover serves the next review.
    const GameReview none = Review(game, [] { return true; });
    EXPECT_TRUE(none.stopped);
    EXPECT_TRUE(none.moves.empty());
    EXPECT_EQ(Marks(Review("443")), "! - ??");
}

TEST(ReviewGameText, AcceptsFinishedGamesAndRefusesBadOnes) {
    struct Case {
        const char* moves;
        MoveStringProblem problem;
        size_t columns;
    };
    const Case cases[] = {
        {"", MoveStringProblem::None, 0},
        {"4453", MoveStringProblem::None, 4},
        {"1212121", MoveStringProblem::None, 7},  // ends with a four
        {"323365136332172774542116654276454462171755", MoveStringProblem::None, 42},
        {"12121212", MoveStringProblem::MoveAfterFour, 0},
        {"1111111", MoveStringProblem::FullColumn, 0},
        {"44a", MoveStringProblem::BadCharacter, 0},
        {"408", MoveStringProblem::BadCharacter, 0},
    };
    for (const Case& c : cases) {
        std::vector<int> columns = {9};
        EXPECT_EQ(ReadReviewGame(c.moves, columns), c.problem) << c.moves;
        if (c.problem == MoveStringProblem::None)
            EXPECT_EQ(columns.size(), c.columns) << c.moves;
        else
            EXPECT_EQ(columns, std::vector<int>{9}) << c.moves;  // left as it was
    }
    EXPECT_STREQ(MoveMarkText(MoveMark::Blunder), "??");
    EXPECT_STREQ(MoveMarkText(MoveMark::None), "");
}

}  // namespace
}  // namespace trevalk
