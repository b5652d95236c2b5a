// The proofs on several threads: a column proven by two threads at once (an idle thread
// joins it with the other null-window search) gets the same score as on one thread. And the
// prover follows every reload of the books' eight-piece database.
#include "control/proof.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <ostream>
#include <string>

#include "control/bookfiles.h"
#include "control/solverposition.h"
#include "engine/board.h"
#include "engine/book.h"
#include "solver/solver.h"

namespace trevalk {
namespace {

solver::Position Parse(const std::string& moves) {
    const solver::ParseResult parsed = solver::ParseMoves(moves);
    EXPECT_TRUE(parsed.position) << moves;
    return parsed.position.value_or(solver::Position{});
}

std::array<int, 7> Proven(const ColumnScores& scores) {
    std::array<int, 7> values{};
    for (int c = 0; c < 7; ++c) values[c] = scores[c].value_or(solver::kFullColumnScore);
    return values;
}

struct JoinCase {
    const char* name;
    const char* moves;
    bool weak;
};

void PrintTo(const JoinCase& tc, std::ostream* out) {
    *out << tc.moves;
}

class ProverJoinTest : public ::testing::TestWithParam<JoinCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, ProverJoinTest,
                         ::testing::Values(JoinCase{"Weak", "63243337465", true},
                                           JoinCase{"Exact", "666611257116133", false},
                                           JoinCase{"ExactWithDraws", "44444333332", false}),
                         [](const ::testing::TestParamInfo<JoinCase>& info) {
                             return std::string(info.param.name);
                         });

TEST_P(ProverJoinTest, GivesTheScoresOfOneSolver) {
    const JoinCase& tc = GetParam();
    const solver::Position position = Parse(tc.moves);
    solver::Solver referee(20);
    const std::array<int, 7> expected = referee.AnalyzeMoves(position, tc.weak);

    Prover prover(2, 20);
    Prover::Request request{position, {}, tc.weak, false};
    for (int c = 0; c < 7; ++c) request.open[c] = position.CanPlay(c);
    EXPECT_EQ(Proven(prover.Prove(request, nullptr, nullptr)), expected);

    // One column alone: the second thread joins it at once with a null-window search at
    // another value of the column's score range (for a weak proof the other question; a
    // draw needs both answers, from two threads).
    for (int c = 0; c < 7; ++c) {
        if (!position.CanPlay(c)) continue;
        Prover single(2, 20);
        request.open = {};
        request.open[c] = true;
        EXPECT_EQ(single.Prove(request, nullptr, nullptr)[c], expected[c]) << "column " << c + 1;
    }
}

// With one square left, the move into it fills the board: a draw that no search decides,
// whatever the number of threads (it once stayed unproven).
TEST(ProverLastSquare, IsADraw) {
    const solver::Position position = Parse("32543544447733417277713515216156321522666");
    for (const int threads : {1, 2}) {
        for (const bool weak : {true, false}) {
            Prover prover(threads, 20);
            Prover::Request request{position, {}, weak, false};
            for (int c = 0; c < 7; ++c) request.open[c] = position.CanPlay(c);
            EXPECT_EQ(prover.Prove(request, nullptr, nullptr)[5], std::optional<int>(0))
                << threads << " threads, weak " << weak;
        }
    }
}

// The proof of a whole position asks first whether the game ends soon, and only then
// whether it is won or lost: the sign is the exact score's, and a won position names a
// column that wins, for wins and losses near and far, asked for a win or for a loss.
TEST(ProverPosition, GivesTheSignOfTheScoreAndAWinningColumn) {
    // Published scores: a win 9 and 1 pieces short of the longest, a draw, a loss.
    const std::array<std::pair<const char*, int>, 7> cases = {{
        {"54527613337336351111622", 9},
        {"52753311433677442422121", 8},
        {"1667675535724753771415352132", 1},
        {"2737772244262123677516643354", 0},
        {"1233722555341451114725221333", -1},
        {"763452543756455357732314", -8},
        {"34651743747475571565", -9},
    }};
    solver::Solver referee(20);
    for (const auto& [moves, score] : cases) {
        const solver::Position position = Parse(moves);
        const int sign = (score > 0) - (score < 0);
        for (const bool winMode : {true, false}) {
            Prover prover(1, 20);
            int column = -2;
            EXPECT_EQ(prover.ProvePosition(position, nullptr, winMode ? &column : nullptr),
                      std::optional<int>(sign))
                << moves << (winMode ? " asked for a win" : " asked for a loss");
            if (!winMode) continue;
            if (sign <= 0) {
                EXPECT_EQ(column, -1) << moves;
                continue;
            }
            ASSERT_TRUE(column >= 0 && column < 7 && position.CanPlay(column)) << moves;
            solver::Position after = position;
            const bool immediate = position.IsWinningMove(column);
            after.Play(column);
            EXPECT_TRUE(immediate || referee.Loses(after)) << moves << " column " << column + 1;
        }
    }
}

// Every analysis hands the books' database to the prover, which skips the comparison of
// the keys while their revision stands: a reload, even of keys of the same size into the
// same storage, must still reach the proofs. The fixture's one-key database says who wins
// after "1234567" and 1; the proof of column 1 follows it.
TEST(ProverDatabase, FollowsEveryReloadOfTheBooks) {
    Position seven;
    Position eight;
    ASSERT_TRUE(SetupPosition(seven, "1234567"));
    ASSERT_TRUE(SetupPosition(eight, "12345671"));
    Prover prover(1, 16);
    BookData book;
    const auto load = [&](uint32_t tag) {
        const uint32_t key = eight.lockKey ^ tag;
        const unsigned char bytes[4] = {
            static_cast<unsigned char>(key), static_cast<unsigned char>(key >> 8),
            static_cast<unsigned char>(key >> 16), static_cast<unsigned char>(key >> 24)};
        ASSERT_TRUE(LoadDatabaseBytes(book, bytes, sizeof bytes).loaded);
    };
    // The score of column 1 for the side to move after "1234567", nothing when the
    // database does not decide it.
    const auto columnOne = [&]() -> std::optional<int> {
        prover.SetDatabase(book);
        if (!prover.DatabaseDecides(7, true)) return std::nullopt;
        Prover::Request request;
        request.position = *SolverPosition(seven);
        request.open = {true, false, false, false, false, false, false};
        return prover.Prove(request, nullptr, nullptr)[0];
    };
    load(kWinTag);  // the eighth piece's opponent, to move, wins
    EXPECT_EQ(columnOne(), -1);
    EXPECT_EQ(columnOne(), -1);
    const uint32_t* storage = book.databaseKeys.data();
    load(kLossTag);
    ASSERT_EQ(book.databaseKeys.data(), storage);
    EXPECT_EQ(columnOne(), 1);
    EXPECT_FALSE(LoadDatabaseFile(book, "/nonexistent-folder/book.4bk").loaded);
    EXPECT_EQ(columnOne(), std::nullopt);
    // Keys set by hand with revision 0 are compared every time.
    book.databaseRevision = 0;
    book.databaseKeys = {eight.lockKey ^ kWinTag};
    EXPECT_EQ(columnOne(), -1);
    book.databaseKeys = {eight.lockKey ^ kLossTag};
    EXPECT_EQ(columnOne(), 1);
}

}  // namespace
}  // namespace trevalk
