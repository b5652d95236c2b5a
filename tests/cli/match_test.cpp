// The match's opponents and colours: the blocker's choices, and colours that change sides
// game by game.
#include "match.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "control/game.h"
#include "control/plainui.h"
#include "engine/hashtable.h"

namespace trevalk {
namespace {

struct BlockerCase {
    const char* name;
    const char* moves;
    int column;
};

TEST(BlockerTest, TakesAWinElseBlocksAWin) {
    const BlockerCase cases[] = {
        {"WinOnTheBottomRow", "112233", 4},         {"WinBeforeBlock", "121212", 1},
        {"RedWinsBeforeItBlocks", "2121217", 1},    {"BlockOnTheBottomRow", "11223", 4},
        {"BlockAwayFromTheLastMove", "2737411", 5},
    };
    MatchOptions options;
    options.opponent = OpponentKind::Blocker;
    for (const BlockerCase& tc : cases) {
        for (uint32_t seed = 1; seed <= 5; ++seed) {
            options.seed = seed;
            EXPECT_EQ(MakeOpponent(options, EngineSettings{}, nullptr)->ChooseMove(tc.moves),
                      tc.column)
                << tc.name << " seed " << seed;
        }
    }
}

// With nothing to win or block the blocker plays any free column at random, the same ones
// again for the same seed, and never a full one.
TEST(BlockerTest, OtherwiseARandomFreeColumn) {
    MatchOptions options;
    options.opponent = OpponentKind::Blocker;
    const auto choices = [&options](uint32_t seed, const char* moves) {
        options.seed = seed;
        const std::unique_ptr<Opponent> blocker = MakeOpponent(options, EngineSettings{}, nullptr);
        std::vector<int> columns;
        for (int i = 0; i < 200; ++i) columns.push_back(blocker->ChooseMove(moves));
        return columns;
    };
    const std::vector<int> fromEmpty = choices(3, "");
    EXPECT_EQ(std::set<int>(fromEmpty.begin(), fromEmpty.end()),
              (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(choices(3, ""), fromEmpty);
    EXPECT_NE(choices(4, ""), fromEmpty);
    const std::vector<int> columnOneFull = choices(3, "111111");
    EXPECT_EQ(std::set<int>(columnOneFull.begin(), columnOneFull.end()),
              (std::set<int>{2, 3, 4, 5, 6, 7}));
}

// The centre blocker wins and blocks as the blocker does; otherwise it plays the free
// column nearest the centre, either of two at the same distance.
TEST(BlockerTest, CentreBlockerPrefersTheCentre) {
    const struct {
        const char* name;
        const char* moves;
        std::set<int> columns;
    } cases[] = {
        {"EmptyBoard", "", {4}},
        {"OnTheCentre", "44", {4}},
        {"WinAtTheEdge", "717171", {7}},
        {"WinBeforeBlock", "121212", {1}},
        {"BlockAtTheEdge", "71717", {7}},
        {"CentreFull", "444444", {3, 5}},
        {"CentreAndLeftFull", "444444333333", {5}},
    };
    MatchOptions options;
    options.opponent = OpponentKind::CentreBlocker;
    for (const auto& tc : cases) {
        std::set<int> chosen;
        for (uint32_t seed = 1; seed <= 20; ++seed) {
            options.seed = seed;
            chosen.insert(MakeOpponent(options, EngineSettings{}, nullptr)->ChooseMove(tc.moves));
        }
        EXPECT_EQ(chosen, tc.columns) << tc.name;
    }
}

// Records the positions it is asked about and plays the leftmost free column.
class RecordingOpponent : public Opponent {
  public:
    explicit RecordingOpponent(std::vector<std::string>& asked) : asked_(asked) {}
    int ChooseMove(const std::string& moves) override {
        asked_.push_back(moves);
        Engine engine;
        GameRecord game{};
        SetupGame(engine, game, moves);
        for (int c = 1; c <= 7; ++c)
            if (LandingRow(engine.pos, c - 1) >= 0) return c;
        return 1;
    }

  private:
    std::vector<std::string>& asked_;
};

// With alternating colours the opponent opens every second game; a level plays the same
// games again for the same seed.
TEST(MatchTest, ColoursAlternateGameByGame) {
    for (const bool alternate : {false, true}) {
        Engine engine;
        AllocateHashTable(engine, kMinHashIndex);
        engine.settings.bookEnabled = false;
        GameRecord game{};
        PlainUi ui(engine);
        MatchOptions options;
        options.games = 4;
        options.alternateColours = alternate;
        options.limits.level = 2;
        std::vector<std::string> asked;
        Match match(engine, game, ui, nullptr, options, std::make_unique<RecordingOpponent>(asked));
        ::testing::internal::CaptureStdout();
        const MatchTally tally = match.Play();
        ::testing::internal::GetCapturedStdout();
        EXPECT_EQ(tally.won + tally.drawn + tally.lost, 4);
        std::vector<bool> opponentOpened;
        for (const std::string& moves : asked)
            if (moves.size() < 2) opponentOpened.push_back(moves.empty());
        EXPECT_EQ(opponentOpened, alternate ? (std::vector<bool>{false, true, false, true})
                                            : (std::vector<bool>{false, false, false, false}))
            << "alternate " << alternate;
    }
}

}  // namespace
}  // namespace trevalk
