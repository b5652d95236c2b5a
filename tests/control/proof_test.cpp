// The proofs on several threads: a column proven by two threads at once (an idle thread
// joins it with the other null-window search) gets the same score as on one thread.
#include "control/proof.h"

#include <gtest/gtest.h>

#include <array>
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

    // One column alone: the second thread joins it at once and, where its search order
    // is the quicker one, gives the column its score.
    for (int c = 0; c < 7; ++c) {
        if (!position.CanPlay(c)) continue;
        Prover single(2, 20);
        request.open = {};
        request.open[c] = true;
        EXPECT_EQ(single.Prove(request, nullptr, nullptr)[c], expected[c]) << "column " << c + 1;
    }
}

}  // namespace
}  // namespace trevalk
