// The analysis against the exact reference solver on a sample of the benchmark positions
// (MOVES SCORE lines; SCORE is the exact value for the side to move).
#include <algorithm>
#include <array>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/analysis.h"
#include "control_test_support.h"

#ifdef TREVALK_HAVE_SOLVER
#include "solver/solver.h"
#endif

#ifndef TREVALK_CROSS_CHECK_STEP
#define TREVALK_CROSS_CHECK_STEP 10
#endif

namespace trevalk::testing {
namespace {

#ifdef TREVALK_HAVE_SOLVER
struct Sample {
    std::string moves;
    int score = 0;
};

// Every step-th line of a position set, starting with the first.
std::vector<Sample> ReadSample(const std::string& path, int step) {
    std::vector<Sample> samples;
    std::ifstream file(path);
    std::string line;
    for (int index = 0; std::getline(file, line); ++index) {
        if (index % step != 0) continue;
        std::istringstream fields(line);
        Sample s;
        if (fields >> s.moves >> s.score) samples.push_back(s);
    }
    return samples;
}

std::string Joined(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += "  " + line + "\n";
    return text;
}
#endif

class CrossCheckTest : public ControlTest, public ::testing::WithParamInterface<const char*> {};

INSTANTIATE_TEST_SUITE_P(Sets, CrossCheckTest,
                         ::testing::Values("Test_L3_R1", "Test_L2_R1", "Test_L2_R2"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             return std::string(info.param);
                         });

TEST_P(CrossCheckTest, VerdictsMatchTheSolver) {
#ifndef TREVALK_HAVE_SOLVER
    GTEST_SKIP() << "the reference solver is not part of this build";
#else
    const std::string path = std::string(TREVALK_POSITIONS_DIR) + "/" + GetParam();
    const std::vector<Sample> samples = ReadSample(path, TREVALK_CROSS_CHECK_STEP);
    ASSERT_FALSE(samples.empty()) << "no positions read from " << path;

    // The exact value of every column, from the reference solver.
    struct Truth {
        std::array<int, 7> scores;
        int best;
        std::string verdicts;
    };
    solver::Solver reference(20);
    std::vector<Truth> truths;
    for (const Sample& s : samples) {
        const solver::ParseResult parsed = solver::ParseMoves(s.moves);
        ASSERT_TRUE(parsed.position.has_value()) << s.moves;
        Truth t{reference.AnalyzeMoves(*parsed.position), 0, ""};
        t.best = *std::max_element(t.scores.begin(), t.scores.end());
        // The truth itself agrees with the published score.
        ASSERT_EQ(t.best, s.score) << s.moves;
        for (const int v : t.scores)
            t.verdicts += v == solver::kFullColumnScore ? '%' : v > 0 ? '+' : v < 0 ? '-' : '=';
        truths.push_back(t);
    }

    // One command at a time over the whole sample. (RateAllMoves keeps the iteration depth
    // the last computation left, which decides how far its single-reply extensions reach;
    // rating the sample before any win or loss search keeps the check at its usual cost.)
    std::vector<std::string> rateFaults, winFaults, lossFaults;
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(SetupGame(engine, game, samples[i].moves)) << samples[i].moves;
        const std::string verdicts = VerdictText(RateAllMoves(engine, ui(), prover()));
        if (verdicts != truths[i].verdicts)
            rateFaults.push_back(samples[i].moves + ": got " + verdicts + ", exact " +
                                 truths[i].verdicts);
    }
    // The exact scores: the best of them is the published score.
    std::vector<std::string> exactFaults;
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(SetupGame(engine, game, samples[i].moves)) << samples[i].moves;
        const Rating rating = RateColumns(engine, ui(), prover(), true);
        std::string got;
        bool same = true;
        for (int c = 0; c < 7; ++c) {
            got += ' ';
            got += rating.scores[c] ? std::to_string(*rating.scores[c]) : std::string("?");
            same &= rating.scores[c] == truths[i].scores[c];
        }
        if (!same) exactFaults.push_back(samples[i].moves + ": got" + got);
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        const Truth& t = truths[i];
        ASSERT_TRUE(SetupGame(engine, game, samples[i].moves)) << samples[i].moves;
        const WinOrLossResult win = LookForWinOrLoss(engine, ui(), clock, prover(), true);
        // Both the result and the status text name a winning column.
        const auto wins = [&t](int32_t column) {
            return column >= 1 && column <= 7 && t.scores[column - 1] > 0;
        };
        const std::string& status = ui().status;
        const bool announced =
            status.size() == 9 && status.rfind("_winwith", 0) == 0 && wins(status[8] - '0');
        if (win.found != (t.best > 0) || (win.found && !(wins(win.column) && announced)))
            winFaults.push_back(samples[i].moves + ": found " + std::to_string(win.found) +
                                " column " + std::to_string(win.column) + " status \"" +
                                ui().status + "\", exact " + t.verdicts);
    }
    for (size_t i = 0; i < samples.size(); ++i) {
        ASSERT_TRUE(SetupGame(engine, game, samples[i].moves)) << samples[i].moves;
        const WinOrLossResult loss = LookForWinOrLoss(engine, ui(), clock, prover(), false);
        if (loss.found != (truths[i].best < 0))
            lossFaults.push_back(samples[i].moves + ": found " + std::to_string(loss.found) +
                                 ", exact score " + std::to_string(truths[i].best));
    }
    EXPECT_TRUE(rateFaults.empty()) << "RateAllMoves wrong in " << rateFaults.size() << " of "
                                    << samples.size() << " positions:\n"
                                    << Joined(rateFaults);
    EXPECT_TRUE(exactFaults.empty()) << "exact scores wrong in " << exactFaults.size() << " of "
                                     << samples.size() << " positions:\n"
                                     << Joined(exactFaults);
    EXPECT_TRUE(winFaults.empty()) << "LookForWinOrLoss (win) wrong in " << winFaults.size()
                                   << " of " << samples.size() << " positions:\n"
                                   << Joined(winFaults);
    EXPECT_TRUE(lossFaults.empty()) << "LookForWinOrLoss (loss) wrong in " << lossFaults.size()
                                    << " of " << samples.size() << " positions:\n"
                                    << Joined(lossFaults);
#endif
}

}  // namespace
}  // namespace trevalk::testing
