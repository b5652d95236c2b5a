// The root proofs of the computer move: which moves the search may play once the exact
// solver has decided the position, and the value shown for it.
#include "control/rootproof.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "control/solverposition.h"
#include "control_test_support.h"

namespace trevalk::testing {
namespace {

// Enough for every proof below, even under the sanitizers on a busy machine.
constexpr uint64_t kAmpleMs = 120000;

class RootProofTest : public ControlTest {
  protected:
    RootProof Prove(const std::string& moves, uint64_t budgetMs) {
        EXPECT_TRUE(SetupGame(engine, game, moves)) << moves;
        return ProveRootMoves(pos, prover(), nullptr, false, budgetMs, nullptr);
    }
};

struct ProofCase {
    const char* name;
    const char* moves;
    int best;                     // the exact score of the best columns
    std::array<bool, 7> allowed;  // columns 1..7 the search may play
};
TREVALK_PRINT_CASE_BY_NAME(ProofCase)

class RootProofCases : public RootProofTest, public ::testing::WithParamInterface<ProofCase> {};

// Exact scores (trevalk-solver --all): the won position wins only with 3 (-3 -2 2 -3 -1 -3
// -3); in the lost one every move loses, 3 last (-3 -3 -2 -12 -3 -3 -3); the drawn one
// holds only with 3 (-7 -8 0 -10 -8 -8 -8), the other drawn one only with 4.
INSTANTIATE_TEST_SUITE_P(
    Cases, RootProofCases,
    ::testing::Values(ProofCase{"WonOnlyWith3", "666611257116133", 2, {0, 0, 1, 0, 0, 0, 0}},
                      ProofCase{"LostLongestWith3", "66661125711613", -2, {0, 0, 1, 0, 0, 0, 0}},
                      ProofCase{"DrawnOnlyWith3", "577315622722773", 0, {0, 0, 1, 0, 0, 0, 0}},
                      ProofCase{"DrawnOnlyWith4", "432421273372573", 0, {0, 0, 0, 1, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ProofCase>& info) { return info.param.name; });

TEST_P(RootProofCases, KeepsOnlyTheColumnsOfTheBestResult) {
    const ProofCase& tc = GetParam();
    const RootProof proof = Prove(tc.moves, kAmpleMs);
    ASSERT_TRUE(proof.restricted);
    EXPECT_EQ(proof.allowed, tc.allowed);
    for (int c = 0; c < 7; ++c) {
        if (!proof.allowed[c]) continue;
        EXPECT_EQ(proof.outcome[c], tc.best > 0 ? 1 : tc.best < 0 ? -1 : 0) << c + 1;
        // The shown value is the proven one, whatever the search thought.
        EXPECT_EQ(proof.ValueOf(c, 123), ProvenValue(tc.best, proof.pieces)) << c + 1;
    }
}

TEST_F(RootProofTest, NoTimeRestrictsNothing) {
    const RootProof proof = Prove("666611257116133", 0);
    EXPECT_FALSE(proof.restricted);
    EXPECT_EQ(proof.allowed, (std::array<bool, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(proof.milliseconds, 0u);
}

TEST_F(RootProofTest, AStopRequestEndsTheProofsUndecided) {
    ASSERT_TRUE(SetupGame(engine, game, "4444"));  // far from any proof in this time
    int polls = 0;
    const RootProof proof =
        ProveRootMoves(pos, prover(), nullptr, false, kAmpleMs, [&] { return ++polls >= 2; });
    EXPECT_FALSE(proof.restricted);
    EXPECT_EQ(proof.allowed, (std::array<bool, 7>{1, 1, 1, 1, 1, 1, 1}));
    EXPECT_EQ(polls, 2);
}

// Proofs that do not all finish still leave out the columns proven lost: red threatens
// four in column 7, every other column loses to it at once (proven first), while the
// block itself is far from a proof when the stop comes.
TEST_F(RootProofTest, AnUnfinishedProofLeavesOutTheColumnsProvenLost) {
    ASSERT_TRUE(SetupGame(engine, game, "71717"));
    int polls = 0;
    const RootProof proof =
        ProveRootMoves(pos, prover(), nullptr, false, kAmpleMs, [&] { return ++polls >= 2; });
    EXPECT_FALSE(proof.restricted);
    EXPECT_EQ(proof.allowed, (std::array<bool, 7>{0, 0, 0, 0, 0, 0, 1}));
    EXPECT_FALSE(proof.outcome[6]);
}

// Proofs that did not finish in their share go on beside the search and decide the
// position at its end; with a single proof thread there is none to spare.
TEST_F(RootProofTest, ProofsGoOnBesideTheSearch) {
    ASSERT_TRUE(SetupGame(engine, game, "666611257116133"));  // won only with 3
    RootProofRun run(pos, &prover(), nullptr, false);
    EXPECT_FALSE(run.Prove(0, nullptr).restricted);
    ASSERT_TRUE(run.GoOnBeside(RootProofRun::Clock::now() + std::chrono::milliseconds(kAmpleMs)));
    while (!run.BesideDone()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    const RootProof& proof = run.Finish();
    EXPECT_TRUE(proof.restricted);
    EXPECT_EQ(proof.allowed, (std::array<bool, 7>{0, 0, 1, 0, 0, 0, 0}));

    Prover single(1, 16);
    RootProofRun alone(pos, &single, nullptr, false);
    EXPECT_FALSE(
        alone.GoOnBeside(RootProofRun::Clock::now() + std::chrono::milliseconds(kAmpleMs)));
}

// The deadline stops the proof threads by themselves, without the asking thread's poll
// (which may wait for a turn on a busy machine): a deadline already past leaves every
// column of a hard position open, and the next proof without one still proves.
TEST_F(RootProofTest, AProofStopsAtItsDeadlineWithoutAPoll) {
    ASSERT_TRUE(SetupGame(engine, game, "4444"));
    const std::optional<solver::Position> position = SolverPosition(pos);
    ASSERT_TRUE(position);
    Prover::Request request{
        *position, {1, 1, 1, 1, 1, 1, 1}, true, false, solver::Solver::Clock::now()};
    // A prover of its own, whose table cannot answer from an earlier test.
    Prover fresh(2, 20);
    const ColumnScores open = fresh.Prove(request, nullptr, nullptr);
    for (int c = 0; c < 7; ++c) EXPECT_FALSE(open[c]) << c + 1;

    ASSERT_TRUE(SetupGame(engine, game, "666611257116133"));
    request = {*SolverPosition(pos), {1, 1, 1, 1, 1, 1, 1}, true, false};
    EXPECT_EQ(fresh.Prove(request, nullptr, nullptr)[2], 1);
}

// At the end of the time per move a root move still being searched is cut off and the
// best move so far is played, as on a move-now request, not dropped as on a cancel.
TEST_F(RootProofTest, TheEndOfTheTimePlaysTheBestMoveSoFar) {
    ASSERT_TRUE(SetupGame(engine, game, "4444"));
    const ComputerMoveResult result = PlayComputerMove({1, false}, &prover());
    ASSERT_TRUE(result.played);
    EXPECT_GE(result.column, 1);
    EXPECT_LE(result.column, 7);
    EXPECT_EQ(pos.moveCount, 5);
    EXPECT_FALSE(engine.flags.abortSearch);
    EXPECT_FALSE(engine.flags.moveNowRequested);
}

// Where the database decides the root proofs (up to seven pieces), they stay with its
// win/draw/loss signs: asking exact scores without it would make the solvers clear their
// shared table twice a move. Yellow wins at once with 4 here (and with most other
// columns, proven or not in the time).
TEST_F(RootProofTest, WhereTheDatabaseDecidesOnlyTheSignsAreProven) {
    ASSERT_TRUE(SetupGame(engine, game, "213157"));
    BookData book;
    book.databaseKeys = {1};  // any database: the proofs end at eight pieces
    const RootProof proof = ProveRootMoves(pos, prover(), &book, true, 300, nullptr);
    ASSERT_TRUE(proof.restricted);
    EXPECT_TRUE(proof.allowed[3]);
    for (int c = 0; c < 7; ++c) {
        EXPECT_FALSE(proof.exact[c]) << c + 1;
        if (proof.allowed[c]) {
            EXPECT_EQ(proof.outcome[c], 1) << c + 1;
        }
    }
    EXPECT_EQ(proof.ValueOf(3, 0), 1001 - 2 * 18);  // the latest win the result allows
}

// The search's scale: a win with the side's N-th disc from here is 1001 - 2N, a loss to
// the opponent's N-th disc 2N - 1000, both beyond the +-950 of a four the search sees.
TEST(ProvenValueTest, MapsTheSolverScoreToTheSearchScale) {
    EXPECT_EQ(ProvenValue(2, 15), 975);    // red, 7 pieces down, wins with its 20th: N = 13
    EXPECT_EQ(ProvenValue(-2, 14), -974);  // yellow loses to red's 20th, red has 7: N = 13
    EXPECT_EQ(ProvenValue(18, 6), 999);    // yellow's 4th piece, its next disc: N = 1
    EXPECT_EQ(ProvenValue(-17, 7), -998);  // red loses to yellow's 5th piece, its next: N = 1
}

// The game: in 666611257116133 red wins only with 3, yet the search alone at a
// tenth of a second plays 5, which loses. With the proofs (their table warm, as the
// window's stays from move to move) the computer keeps the win and shows its value.
class ComputerMoveWithProofTest : public RootProofTest,
                                  public ::testing::WithParamInterface<ProofCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ComputerMoveWithProofTest,
    ::testing::Values(ProofCase{"KeepsTheWin", "666611257116133", 2, {0, 0, 1, 0, 0, 0, 0}},
                      ProofCase{"ResistsLongest", "66661125711613", -2, {0, 0, 1, 0, 0, 0, 0}},
                      ProofCase{"HoldsTheDraw", "577315622722773", 0, {0, 0, 1, 0, 0, 0, 0}}),
    [](const ::testing::TestParamInfo<ProofCase>& info) { return info.param.name; });

TEST_P(ComputerMoveWithProofTest, PlaysAProvenBestMoveAndShowsItsValue) {
    const ProofCase& tc = GetParam();
    ASSERT_TRUE(Prove(tc.moves, kAmpleMs).restricted);
    const int pieces = pos.moveCount;
    const ComputerMoveResult result = PlayComputerMove({300, false}, &prover());

    ASSERT_TRUE(result.played);
    EXPECT_TRUE(result.proven);
    EXPECT_TRUE(tc.allowed[result.column - 1]) << result.column;
    EXPECT_EQ(result.value, ProvenValue(tc.best, pieces));
    ASSERT_TRUE(ui().report.has_value());
    EXPECT_EQ(ui().report->value, result.value);
}

}  // namespace
}  // namespace trevalk::testing
