// The proofs' eight-piece file (data/proof.4bk): together with book.4bk it knows every
// eight-piece position in which the side to move cannot win at once, with the result the
// solver finds, and it makes the proofs of the opening short.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "control/proof.h"
#include "solver/database_key.h"
#include "solver/solver.h"

namespace trevalk {
namespace {

#ifdef TREVALK_SANITIZED_BUILD
constexpr int kSolvedSamples = 4;
#else
constexpr int kSolvedSamples = 16;
#endif

std::vector<uint32_t> Words(const char* path) {
    solver::EightPieceTable table;
    std::string error;
    EXPECT_TRUE(table.Load(path, error)) << error;
    return table.Words();
}

// Random legal games of eight pieces in which nobody has four and the first player, to
// move, cannot win at once.
std::vector<solver::Position> RandomEightPiecePositions(int count) {
    std::mt19937 random(20261212);
    std::vector<solver::Position> found;
    while (static_cast<int>(found.size()) < count) {
        solver::Position position;
        bool ended = false;
        while (position.MoveCount() < 8 && !ended) {
            const int column = static_cast<int>(random() % 7);
            if (!position.CanPlay(column)) continue;
            ended = position.IsWinningMove(column);
            position.Play(column);
        }
        if (!ended && !position.CanWinNext()) found.push_back(position);
    }
    return found;
}

bool ProofFileThere() {
    return std::filesystem::exists(TREVALK_PROOF_4BK);
}

class ProofDatabase : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!ProofFileThere()) GTEST_SKIP() << "data/proof.4bk has not been built";
        bookWords_ = Words(TREVALK_BOOK_4BK);
        std::vector<uint32_t> both = bookWords_;
        const std::vector<uint32_t> proofWords = Words(TREVALK_PROOF_4BK);
        both.insert(both.end(), proofWords.begin(), proofWords.end());
        std::sort(both.begin(), both.end());
        book_.SetWords(bookWords_);
        both_.SetWords(std::move(both));
    }
    std::vector<uint32_t> bookWords_;
    solver::EightPieceTable book_;
    solver::EightPieceTable both_;
};

TEST_F(ProofDatabase, KnowsEveryPositionWithoutAnImmediateWinAsTheSolverDoes) {
    const solver::EightPieceOracle inBook = solver::MakeEightPieceOracle(book_);
    const solver::EightPieceOracle inBoth = solver::MakeEightPieceOracle(both_);
    solver::Solver solver(20);
    int solved = 0;
    int forced = 0;
    for (const solver::Position& position : RandomEightPiecePositions(2000)) {
        const std::optional<int> known = inBoth(position);
        ASSERT_TRUE(known.has_value());
        // book.4bk's own results stay as they are.
        const std::optional<int> bookResult = inBook(position);
        if (bookResult) {
            EXPECT_EQ(*known, *bookResult);
            continue;
        }
        ++forced;
        if (solved < kSolvedSamples) {
            ++solved;
            EXPECT_EQ(*known, solver.Solve(position, true, false));
        }
    }
    EXPECT_EQ(solved, kSolvedSamples);
    EXPECT_GT(forced, 0);
}

// After the single move "1" the column 5 loses: the short engine pass alone shows it
// as a draw. With both files the proof of every column is short.
TEST(ProofDatabaseOpening, ProvesEveryColumnOfAnOpeningPosition) {
    if (!ProofFileThere()) GTEST_SKIP() << "data/proof.4bk has not been built";
    Prover prover(2, 22);
    std::string error;
    ASSERT_TRUE(prover.LoadProofDatabase(TREVALK_DATA_DIR, &error)) << error;
    prover.SetDatabase(Words(TREVALK_BOOK_4BK));
    Prover::Request request;
    request.position = *solver::ParseMoves("1").position;
    request.open.fill(true);
    const ColumnScores scores = prover.Prove(request, nullptr, nullptr);
    const std::vector<int> expected = {-1, 1, 1, 1, -1, 1, -1};
    for (int column = 0; column < 7; ++column) {
        ASSERT_TRUE(scores[column].has_value()) << column;
        EXPECT_EQ(*scores[column], expected[column]) << column;
    }
}

TEST(ProofDatabaseOpening, MissingFileLeavesTheProofsAsTheyWere) {
    Prover prover(1, 16);
    std::string error;
    EXPECT_FALSE(prover.LoadProofDatabase("/nonexistent-folder", &error));
    EXPECT_NE(error.find("proof.4bk"), std::string::npos) << error;
    // Without either file the proofs still find the results, the long way.
    Prover::Request request;
    request.position = *solver::ParseMoves("2252576253462244111563365343671351441").position;
    request.open = {false, false, false, false, false, true, true};
    request.weak = false;
    const ColumnScores scores = prover.Prove(request, nullptr, nullptr);
    EXPECT_EQ(scores[5], -1);
    EXPECT_EQ(scores[6], -2);
}

}  // namespace
}  // namespace trevalk
