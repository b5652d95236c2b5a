// The shipped opening book (data/book.sbk): it loads, its records are in move-number
// order, the tree it promises (book moves for yellow, every reply for red) is there under
// the engine's keys, and its moves win.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "control/bookfiles.h"
#include "engine/board.h"
#include "engine/book.h"
#include "engine/engine.h"
#include "solver/database_key.h"
#include "solver/solver.h"

namespace trevalk {
namespace {

// The yellow-to-move positions reached from the empty board when yellow plays the book
// move and red any move, as move strings, while the book knows the position.
std::vector<std::string> WalkBook(Engine& engine, std::set<std::pair<uint32_t, uint32_t>>& seen) {
    Position& pos = engine.pos;
    std::vector<std::string> found;
    std::vector<std::string> stack{""};
    while (!stack.empty()) {
        const std::string moves = stack.back();
        stack.pop_back();
        SetupPosition(pos, moves.c_str());
        const BookHit hit = BookMove(engine, static_cast<uint32_t>(moves.size()));
        if (!hit.found) continue;
        if (!seen.insert({pos.lockKey, pos.mirrorKey}).second) continue;
        seen.insert({pos.mirrorKey, pos.lockKey});
        found.push_back(moves);
        const std::string afterYellow = moves + static_cast<char>('0' + hit.column);
        for (char red = '1'; red <= '7'; ++red) {
            const std::string next = afterYellow + red;
            if (SetupPosition(pos, next.c_str())) stack.push_back(next);
        }
    }
    return found;
}

class ShippedBook : public ::testing::Test {
  protected:
    void SetUp() override { result_ = LoadBookFile(engine.bookData, TREVALK_BOOK_SBK); }
    Engine engine;
    BookLoadResult result_;
};

TEST_F(ShippedBook, LoadsWholeInMoveNumberOrder) {
    ASSERT_TRUE(result_.loaded);
    EXPECT_EQ(result_.skipped, 0u);
    std::ifstream in(TREVALK_BOOK_SBK, std::ios::binary);
    const std::vector<char> bytes((std::istreambuf_iterator<char>(in)),
                                  std::istreambuf_iterator<char>());
    ASSERT_EQ(bytes.size() % 9, 0u);
    EXPECT_EQ(result_.records, bytes.size() / 9);
    for (size_t i = 9; i < bytes.size(); i += 9)
        EXPECT_LE(static_cast<unsigned char>(bytes[i - 9]), static_cast<unsigned char>(bytes[i]));
    // Yellow moves at odd move numbers only.
    for (int n = 1; n < 42; n += 2) {
        EXPECT_TRUE(engine.bookData.bookLists[n].empty()) << n;
    }
}

// Every record is reached by the walk: the book is one tree under the engine's keys. Keys
// made with other key tables (a changed seed without a rebuilt book) find nothing.
TEST_F(ShippedBook, EveryRecordLiesOnTheBookTree) {
    std::set<std::pair<uint32_t, uint32_t>> seen;
    const std::vector<std::string> positions = WalkBook(engine, seen);
    EXPECT_EQ(positions.size(), result_.records);
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.front(), "");
}

// The book moves of the deepest positions win: after the move, with red to move, the
// reference solver (with the eight-piece database) finds only lost replies for red.
TEST_F(ShippedBook, DeepestBookMovesWin) {
    std::set<std::pair<uint32_t, uint32_t>> seen;
    std::vector<std::string> positions = WalkBook(engine, seen);
    size_t deepest = 0;
    for (const std::string& p : positions) deepest = std::max(deepest, p.size());

    solver::EightPieceTable table;
    std::string error;
    ASSERT_TRUE(table.Load(TREVALK_BOOK_4BK, error)) << error;
    solver::Solver referee(20);
    referee.SetEightPieceOracle(solver::MakeEightPieceOracle(table));

    int checked = 0;
    for (size_t i = 0; i < positions.size() && checked < 12; i += 7) {
        const std::string& moves = positions[i];
        if (moves.size() != deepest) continue;
        SetupPosition(engine.pos, moves.c_str());
        const BookHit hit = BookMove(engine, static_cast<uint32_t>(moves.size()));
        ASSERT_TRUE(hit.found);
        const auto parsed = solver::ParseMoves(moves + static_cast<char>('0' + hit.column));
        if (!parsed.position) continue;  // the book move completes four
        EXPECT_LT(referee.Solve(*parsed.position, true), 0) << moves << " book " << hit.column;
        ++checked;
    }
    EXPECT_GT(checked, 0);
}

}  // namespace
}  // namespace trevalk
