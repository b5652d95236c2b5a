// The proofs on several threads: a column proven by two threads at once (one joined it
// after the join delay) gets the same score as on one thread, and a stop wakes a thread
// that waits to join.
#include "control/proof.h"

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <ostream>
#include <string>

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
    std::chrono::milliseconds delay;
};

void PrintTo(const JoinCase& tc, std::ostream* out) {
    *out << tc.moves;
}

class ProverJoinTest : public ::testing::TestWithParam<JoinCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ProverJoinTest,
    ::testing::Values(
        // Joined at once: every idle thread helps with the last columns.
        JoinCase{"WeakJoinedAtOnce", "63243337465", true, std::chrono::milliseconds(0)},
        JoinCase{"WeakDefaultDelay", "63243337465", true, Prover::kDefaultJoinDelay},
        JoinCase{"ExactJoinedAtOnce", "666611257116133", false, std::chrono::milliseconds(0)},
        JoinCase{"ExactDrawJoinedAtOnce", "44444333332", false, std::chrono::milliseconds(0)}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST_P(ProverJoinTest, GivesTheScoresOfOneSolver) {
    const JoinCase& tc = GetParam();
    const solver::Position position = Parse(tc.moves);
    solver::Solver referee(20);
    const std::array<int, 7> expected = referee.AnalyzeMoves(position, tc.weak);

    Prover prover(2, 20);
    prover.SetJoinDelay(tc.delay);
    Prover::Request request{position, {}, tc.weak, false};
    for (int c = 0; c < 7; ++c) request.open[c] = position.CanPlay(c);
    EXPECT_EQ(Proven(prover.Prove(request, nullptr, nullptr)), expected);

    // One column alone: the second thread joins it at once and, where its search order
    // is the quicker one, gives the column its score.
    if (tc.delay.count() != 0) return;
    for (int c = 0; c < 7; ++c) {
        if (!position.CanPlay(c)) continue;
        Prover single(2, 20);
        single.SetJoinDelay(tc.delay);
        request.open = {};
        request.open[c] = true;
        EXPECT_EQ(single.Prove(request, nullptr, nullptr)[c], expected[c]) << "column " << c + 1;
    }
}

// A thread that waits to join the last column (the delay is an hour) wakes at a stop:
// the proof returns with the columns not yet proven open.
TEST(ProverStopTest, WakesAThreadWaitingToJoin) {
    const solver::Position position = Parse("666531763");
    Prover prover(2, 20);
    prover.SetJoinDelay(std::chrono::hours(1));
    Prover::Request request{position, {1, 1, 1, 1, 1, 1, 1}, true, false};
    int proven = 0;
    const ColumnScores scores = prover.Prove(
        request, [&](int, int) { return ++proven == 6; }, nullptr);
    int open = 0;
    for (const auto& score : scores) open += score ? 0 : 1;
    EXPECT_EQ(open, 1);
}

}  // namespace
}  // namespace trevalk
