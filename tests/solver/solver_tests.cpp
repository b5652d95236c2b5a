#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "solver/solver.h"

namespace {

using namespace trevalk::solver;

Position MustParse(std::string_view moves) {
    const ParseResult parsed = ParseMoves(moves);
    if (!parsed.position) {
        ADD_FAILURE() << "cannot parse " << moves << ": " << DescribeError(parsed.error);
        return Position();
    }
    return *parsed.position;
}

// ---------------------------------------------------------------------------------------
// Move strings

struct BadMoveString {
    const char* moves;
    MoveStringError error;
    int errorIndex;
};

// Test values appear in test names: keep them to printable characters.
std::string Printable(std::string_view text) {
    std::string printable;
    for (const char c : text) {
        if (c == '\t') {
            printable += "<tab>";
        } else if (c == '\r') {
            printable += "<cr>";
        } else if (c == ' ') {
            printable += '_';
        } else {
            printable += c;
        }
    }
    return printable.empty() ? "<empty>" : printable;
}

void PrintTo(const BadMoveString& bad, std::ostream* out) {
    *out << Printable(bad.moves);
}

class BadMoveStringTest : public ::testing::TestWithParam<BadMoveString> {};

TEST_P(BadMoveStringTest, IsRejectedWithReason) {
    const BadMoveString& bad = GetParam();
    const ParseResult parsed = ParseMoves(bad.moves);
    EXPECT_FALSE(parsed.position.has_value());
    EXPECT_EQ(parsed.error, bad.error);
    EXPECT_EQ(parsed.errorIndex, bad.errorIndex);
}

INSTANTIATE_TEST_SUITE_P(
    Parse, BadMoveStringTest,
    ::testing::Values(BadMoveString{"0", MoveStringError::BadCharacter, 0},
                      BadMoveString{"448", MoveStringError::BadCharacter, 2},
                      BadMoveString{"12a4", MoveStringError::BadCharacter, 2},
                      BadMoveString{"12 4", MoveStringError::BadCharacter, 2},
                      BadMoveString{"1111111", MoveStringError::ColumnFull, 6},
                      // Fours completed by the last move: vertical, horizontal, both diagonals.
                      BadMoveString{"1212121", MoveStringError::FourOnBoard, 6},
                      BadMoveString{"1122334", MoveStringError::FourOnBoard, 6},
                      BadMoveString{"65543656416", MoveStringError::FourOnBoard, 10},
                      BadMoveString{"442325331272", MoveStringError::FourOnBoard, 11},
                      // A move after the game was won.
                      BadMoveString{"12121215", MoveStringError::FourOnBoard, 7},
                      // A drawn game: every square filled, no four.
                      BadMoveString{"442761225377252342545563474175371666631311",
                                    MoveStringError::BoardFull, 41}));

TEST(PositionTest, CellsFollowTheMoves) {
    const Position position = MustParse("4452");
    EXPECT_EQ(position.MoveCount(), 4);
    EXPECT_TRUE(position.FirstPlayerToMove());
    EXPECT_EQ(position.Cell(3, 0), 1);
    EXPECT_EQ(position.Cell(3, 1), -1);
    EXPECT_EQ(position.Cell(4, 0), 1);
    EXPECT_EQ(position.Cell(1, 0), -1);
    EXPECT_EQ(position.Cell(3, 2), 0);
    EXPECT_EQ(position.Cell(0, 0), 0);
}

TEST(PositionTest, KeyTellsPositionsApart) {
    // Same squares, colours swapped; and the same pieces reached in another order.
    EXPECT_NE(MustParse("12").Key(), MustParse("21").Key());
    EXPECT_EQ(MustParse("1234").Key(), MustParse("3214").Key());
    EXPECT_NE(MustParse("").Key(), MustParse("44").Key());
}

// ---------------------------------------------------------------------------------------
// Benchmark sets

struct SetSample {
    const char* file;
    int stride;              // every stride-th line from the first
    std::vector<int> lines;  // or only these 0-based lines, when not empty
    bool weak;
    bool slow;  // skipped in sanitized builds
};

struct SetLine {
    std::string moves;
    int score;
};

std::vector<SetLine> ReadSample(const SetSample& sample) {
    const std::filesystem::path path = std::filesystem::path(TREVALK_POSITIONS_DIR) / sample.file;
    std::ifstream in(path);
    EXPECT_TRUE(in) << "cannot open " << path;
    std::vector<SetLine> all;
    SetLine line;
    while (in >> line.moves >> line.score) all.push_back(line);
    EXPECT_EQ(all.size(), 1000u) << path;

    std::vector<SetLine> chosen;
    if (sample.lines.empty()) {
        for (size_t i = 0; i < all.size(); i += sample.stride) chosen.push_back(all[i]);
    } else {
        for (const int i : sample.lines) chosen.push_back(all.at(i));
    }
    return chosen;
}

void PrintTo(const SetSample& sample, std::ostream* out) {
    *out << sample.file;
}

class BenchmarkSetTest : public ::testing::TestWithParam<SetSample> {};

TEST_P(BenchmarkSetTest, ScoresMatchPublished) {
    const SetSample& sample = GetParam();
#ifdef TREVALK_SOLVER_SANITIZED
    if (sample.slow) GTEST_SKIP() << "too slow with sanitizers";
#endif
    Solver solver;
    int mismatches = 0;
    for (const SetLine& line : ReadSample(sample)) {
        const int expected = sample.weak ? (line.score > 0) - (line.score < 0) : line.score;
        const int score = solver.Solve(MustParse(line.moves), sample.weak);
        EXPECT_EQ(score, expected) << line.moves;
        // A won position names a column whose move wins (the opponent is lost after it).
        if (const int column = solver.WinningColumn(); score > 0 && column >= 0) {
            Position child = MustParse(line.moves);
            ASSERT_TRUE(child.CanPlay(column)) << line.moves;
            child.Play(column);
            EXPECT_TRUE(child.CanWinNext() ? false : solver.Loses(child)) << line.moves;
        }
        // The single null-window searches agree: "is it lost?" and "is it won?".
        if (sample.weak) {
            EXPECT_EQ(solver.Loses(MustParse(line.moves)), expected < 0) << line.moves;
            EXPECT_EQ(solver.Exceeds(MustParse(line.moves), 0), expected > 0) << line.moves;
        }
        if (score != expected && ++mismatches >= 10) FAIL() << "too many mismatches";
    }
}

std::string SampleName(const ::testing::TestParamInfo<SetSample>& info) {
    std::string name = info.param.file;
    name += info.param.lines.empty() ? "_every" + std::to_string(info.param.stride) : "_picked";
    if (info.param.weak) name += "_weak";
    return name;
}

INSTANTIATE_TEST_SUITE_P(
    Sets, BenchmarkSetTest,
    ::testing::Values(
        SetSample{"Test_L3_R1", 1, {}, false, false}, SetSample{"Test_L2_R1", 1, {}, false, false},
        SetSample{"Test_L1_R1", 1, {}, false, false}, SetSample{"Test_L2_R2", 20, {}, false, false},
        SetSample{"Test_L1_R2", 20, {}, false, true},
        // A few of the quicker positions of the hardest set.
        SetSample{"Test_L1_R3", 1, {280, 500, 760, 880, 980}, false, false},
        // Weak solving gives the sign, draws included.
        SetSample{"Test_L2_R1", 1, {}, true, false}, SetSample{"Test_L2_R2", 10, {}, true, false},
        SetSample{"Test_L1_R2", 25, {}, true, true}),
    SampleName);

// Other table sizes and threads: a table of three entries, where nearly every result is
// overwritten at once and the last slot is a neighbour's, a small one, and helper threads
// that share the table and stop when another finishes.
struct SetupCase {
    const char* name;
    size_t tableBytes;
    int threads;
};

class SolverSetupTest : public ::testing::TestWithParam<SetupCase> {};

TEST_P(SolverSetupTest, ScoresAndWinningColumnsStayRight) {
    Solver solver = Solver::WithTableBytes(GetParam().tableBytes);
    solver.SetThreads(GetParam().threads);
    EXPECT_EQ(solver.Threads(), GetParam().threads);
    for (const SetSample& sample : {SetSample{"Test_L2_R1", 10, {}, false, false},
                                    SetSample{"Test_L2_R2", 50, {}, false, false}}) {
        for (const SetLine& line : ReadSample(sample)) {
            const Position position = MustParse(line.moves);
            const uint64_t before = solver.NodeCount();
            ASSERT_EQ(solver.Solve(position), line.score) << line.moves;
            EXPECT_GT(solver.NodeCount(), before) << line.moves;
            if (const int column = solver.WinningColumn(); line.score > 0 && column >= 0) {
                Position child = position;
                child.Play(column);
                EXPECT_TRUE(!child.CanWinNext() && solver.Loses(child)) << line.moves;
            }
            EXPECT_EQ(solver.Exceeds(position, 0), line.score > 0) << line.moves;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Setups, SolverSetupTest,
                         ::testing::Values(SetupCase{"ThreeEntries", 24, 1},
                                           SetupCase{"SmallTableTwoThreads", 4096, 2},
                                           SetupCase{"ThreeThreads", size_t{1} << 24, 3}),
                         [](const auto& info) { return std::string(info.param.name); });

// A stop from another thread ends a search that helper threads share, and the solver is
// ready for the next.
TEST(HelperThreadsTest, AStopEndsAHelpedSearch) {
    Solver solver = Solver::WithTableBytes(size_t{1} << 20);
    solver.SetThreads(2);
    std::atomic<bool> stop{true};
    solver.SetStopFlag(&stop);
    solver.Solve(MustParse(""));
    EXPECT_TRUE(solver.Stopped());
    stop = false;
    EXPECT_EQ(solver.Solve(MustParse("2252576253462244111563365343671351441")), -1);
    EXPECT_FALSE(solver.Stopped());
}

// ---------------------------------------------------------------------------------------
// Scores of every column

TEST(AnalyzeMovesTest, ImmediateWinsForcedLossesAndFullColumns) {
    Solver solver(20);
    // Columns 6 and 7 are full; then three first-player pieces stacked in column 1 and three
    // second-player ones in column 2. Column 1 wins at once with the first player's 10th
    // piece (22 - 10); anything but 1 or 2 lets the second player win with its 10th piece.
    const Position position = MustParse("666666777777121212");
    const std::array<int, kWidth> scores = solver.AnalyzeMoves(position);
    Position block = position;
    block.Play(1);
    EXPECT_EQ(scores, (std::array<int, kWidth>{12, -solver.Solve(block), -12, -12, -12,
                                               kFullColumnScore, kFullColumnScore}));

    const std::array<int, kWidth> weakScores = solver.AnalyzeMoves(position, true);
    EXPECT_EQ(weakScores, (std::array<int, kWidth>{1, (scores[1] > 0) - (scores[1] < 0), -1, -1, -1,
                                                   kFullColumnScore, kFullColumnScore}));
}

TEST(AnalyzeMovesTest, BestColumnGivesThePositionScore) {
    Solver solver(20);
    for (const char* line :
         {"2252576253462244111563365343671351441 -1", "5554224333234511764415115 4",
          "1233722555341451114725221333 -1", "274552224131661 0", "32164625 11"}) {
        const std::string text = line;
        const std::string moves = text.substr(0, text.find(' '));
        const int expected = std::stoi(text.substr(text.find(' ') + 1));
        const Position position = MustParse(moves);
        const std::array<int, kWidth> scores = solver.AnalyzeMoves(position);
        EXPECT_EQ(*std::max_element(scores.begin(), scores.end()), expected) << moves;
        for (int column = 0; column < kWidth; ++column) {
            if (!position.CanPlay(column)) {
                EXPECT_EQ(scores[column], kFullColumnScore) << moves << " column " << column;
            } else if (!position.IsWinningMove(column)) {
                Position child = position;
                child.Play(column);
                EXPECT_EQ(scores[column], -solver.Solve(child)) << moves << " column " << column;
            }
        }
    }
}

// ---------------------------------------------------------------------------------------
// Input lines

struct LineCase {
    const char* line;
    LineOptions options;
    const char* output;
    bool invalid;
};

void PrintTo(const LineCase& test, std::ostream* out) {
    *out << Printable(test.line) << (test.options.all ? " --all" : "")
         << (test.options.weak ? " --weak" : "");
}

class SolveLineTest : public ::testing::TestWithParam<LineCase> {};

TEST_P(SolveLineTest, FormatsOutput) {
    const LineCase& test = GetParam();
    Solver solver(20);
    const LineOutcome outcome = SolveLine(solver, test.line, test.options);
    EXPECT_EQ(outcome.output, test.output);
    EXPECT_EQ(outcome.error.empty(), !test.invalid) << outcome.error;
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SolveLineTest,
    ::testing::Values(
        LineCase{"2252576253462244111563365343671351441",
                 {},
                 "2252576253462244111563365343671351441 -1",
                 false},
        // Text after the first blank is ignored, a carriage return too.
        LineCase{"2252576253462244111563365343671351441 -1 remark",
                 {},
                 "2252576253462244111563365343671351441 -1",
                 false},
        LineCase{"2252576253462244111563365343671351441\r",
                 {},
                 "2252576253462244111563365343671351441 -1",
                 false},
        LineCase{
            "5554224333234511764415115\t4", {.weak = true}, "5554224333234511764415115 1", false},
        // Columns 6 and 7 checked by exhaustive search of the five empty squares.
        LineCase{"2252576253462244111563365343671351441",
                 {.all = true},
                 "2252576253462244111563365343671351441 -1000 -1000 -1000 -1000 -1000 -1 -2",
                 false},
        LineCase{"12a", {}, "12a invalid", true},
        LineCase{"1111111 5", {}, "1111111 invalid", true},
        LineCase{"1122334", {.all = true}, "1122334 invalid", true},
        LineCase{"442761225377252342545563474175371666631311",
                 {},
                 "442761225377252342545563474175371666631311 invalid",
                 true},
        // The last square of a drawn game.
        LineCase{"44276122537725234254556347417537166663131",
                 {.all = true},
                 "44276122537725234254556347417537166663131 0 -1000 -1000 -1000 -1000 -1000 "
                 "-1000",
                 false}));

// ---------------------------------------------------------------------------------------
// Eight-piece oracle

// An oracle that always gives the same result and checks what it is asked about.
struct FixedOracle {
    std::optional<int> result;
    int* calls;
    std::optional<int> operator()(const Position& position) const {
        ++*calls;
        int pieces = 0;
        for (int column = 0; column < kWidth; ++column) {
            for (int row = 0; row < kHeight; ++row) pieces += position.Cell(column, row) != 0;
        }
        EXPECT_EQ(pieces, 8);
        EXPECT_EQ(position.MoveCount(), 8);
        EXPECT_TRUE(position.FirstPlayerToMove());
        return result;
    }
};

struct OracleCase {
    const char* moves;
    std::optional<int> oracleResult;  // for the first player at every 8-piece position
    int expected;                     // for the side to move
};

void PrintTo(const OracleCase& test, std::ostream* out) {
    *out << test.moves << " with oracle "
         << (test.oracleResult ? std::to_string(*test.oracleResult) : "unknown");
}

class OracleTest : public ::testing::TestWithParam<OracleCase> {};

TEST_P(OracleTest, ResultFollowsFromEightPieceNodes) {
    const OracleCase& test = GetParam();
    Solver solver(20);
    int calls = 0;
    solver.SetEightPieceOracle(FixedOracle{test.oracleResult, &calls});
    EXPECT_EQ(solver.Solve(MustParse(test.moves)), test.expected);
    EXPECT_TRUE(solver.UsedOracle());
    EXPECT_GT(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(Oracle, OracleTest,
                         ::testing::Values(
                             // 7 pieces, second player to move, no threats on the board.
                             OracleCase{"1234567", 1, -1}, OracleCase{"1234567", -1, 1},
                             OracleCase{"1234567", 0, 0},
                             // 6 pieces, first player to move.
                             OracleCase{"123456", 1, 1}, OracleCase{"123456", -1, -1},
                             // 8 pieces: the root itself is looked up (its true score is 11).
                             OracleCase{"32164625", -1, -1},
                             // Unknown positions are searched.
                             OracleCase{"32164625", std::nullopt, 1}));

TEST(OracleTest, MarksLinesAndLeavesOtherSearchesExact) {
    Solver solver(20);
    int calls = 0;
    solver.SetEightPieceOracle(FixedOracle{-1, &calls});
    EXPECT_EQ(SolveLine(solver, "32164625", {}).output, "32164625 -1 weak");
    EXPECT_EQ(SolveLine(solver, "32164625", {.weak = true}).output, "32164625 -1");
    // 7 pieces and every move reaches 8: each column is the oracle's answer (second player
    // wins there, so the first player, who is not to move, loses: +1 for the mover).
    EXPECT_EQ(SolveLine(solver, "3216462", {.all = true}).output, "3216462 1 1 1 1 1 1 1 weak");

    // More than 8 pieces: no oracle, exact score.
    const int callsBefore = calls;
    EXPECT_EQ(SolveLine(solver, "243335424257", {}).output, "243335424257 12");
    EXPECT_EQ(calls, callsBefore);
    EXPECT_FALSE(solver.UsedOracle());

    // Without the oracle, the earlier oracle results must not linger in the table.
    solver.SetEightPieceOracle(nullptr);
    EXPECT_EQ(solver.Solve(MustParse("32164625")), 11);
}

TEST(OracleTest, ReplacingTheOracleForgetsItsResults) {
    Solver solver(20);
    int calls = 0;
    solver.SetEightPieceOracle(FixedOracle{1, &calls});
    EXPECT_EQ(solver.Solve(MustParse("1234567")), -1);
    solver.SetEightPieceOracle(FixedOracle{-1, &calls});
    EXPECT_EQ(solver.Solve(MustParse("1234567")), 1);
}

// ---------------------------------------------------------------------------------------
// Eight-piece database table

class EightPieceTableTest : public ::testing::Test {
  protected:
    void TearDown() override { std::filesystem::remove(path_); }

    // Writes little-endian words to a temporary file and returns its path.
    std::string WriteWords(const std::vector<uint32_t>& words) {
        std::ofstream out(path_, std::ios::binary);
        for (const uint32_t word : words) {
            const unsigned char bytes[4] = {
                static_cast<unsigned char>(word), static_cast<unsigned char>(word >> 8),
                static_cast<unsigned char>(word >> 16), static_cast<unsigned char>(word >> 24)};
            out.write(reinterpret_cast<const char*>(bytes), 4);
        }
        return path_.string();
    }

    std::filesystem::path path_ = std::filesystem::temp_directory_path() /
                                  ("solver_table_test_" + std::to_string(::getpid()));
};

TEST_F(EightPieceTableTest, LooksUpBothKeysAndLaterTagsWin) {
    constexpr uint32_t win = EightPieceTable::kWinTag;
    constexpr uint32_t loss = EightPieceTable::kLossTag;
    constexpr uint32_t draw = EightPieceTable::kDrawTag;
    std::vector<uint32_t> words = {
        0x1000 ^ win,                  // lock key 0x1000: win
        0x2000 ^ loss,                 // lock key 0x2000: loss
        0x3000 ^ draw,                 // lock key 0x3000: draw
        0x4000 ^ win,  0x4000 ^ draw,  // stored twice: draw comes later and counts
        0x5000 ^ loss,                 // only its mirror key is stored
    };
    std::sort(words.begin(), words.end());
    EightPieceTable table;
    std::string error;
    ASSERT_TRUE(table.Load(WriteWords(words), error)) << error;
    EXPECT_EQ(table.Size(), words.size());

    EXPECT_EQ(table.Lookup(0x1000, 0x9999), 1);
    EXPECT_EQ(table.Lookup(0x2000, 0x9999), -1);
    EXPECT_EQ(table.Lookup(0x3000, 0x9999), 0);
    EXPECT_EQ(table.Lookup(0x4000, 0x9999), 0);
    EXPECT_EQ(table.Lookup(0x9999, 0x5000), -1);
    EXPECT_EQ(table.Lookup(0x9999, 0x8888), std::nullopt);
}

TEST_F(EightPieceTableTest, RejectsBadFiles) {
    EightPieceTable table;
    std::string error;
    EXPECT_FALSE(table.Load((path_ / "missing").string(), error));
    EXPECT_FALSE(error.empty());

    error.clear();
    EXPECT_FALSE(table.Load(WriteWords({5, 3}), error)) << "unsorted";
    EXPECT_FALSE(error.empty());

    WriteWords({1, 2});
    std::ofstream(path_, std::ios::binary | std::ios::app).put('x');
    error.clear();
    EXPECT_FALSE(table.Load(path_.string(), error)) << "truncated word";
    EXPECT_FALSE(error.empty());
}

}  // namespace
