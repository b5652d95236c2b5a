// The lower strength levels: reproducible games from a seed, immediate wins and blocks,
// the book left alone, and a cancel or a move-now request during a level's search.
#include "control/levels.h"

#include <string>
#include <vector>

#include "control/computermove.h"
#include "control_test_support.h"
#include "settings/inifile.h"

namespace trevalk::testing {
namespace {

class LevelTest : public ControlTest {
  protected:
    // The computer plays both sides at level from the empty board to the end of the game,
    // its choices drawn from a generator seeded with seed; returns the game's moves.
    std::string SelfPlay(int level, uint32_t seed) {
        LevelRandom random(seed);
        MoveLimits levelLimits = limits;
        levelLimits.level = level;
        levelLimits.levelRandom = &random;
        NewGameRecord(engine, game);
        ClearHashTable(engine, false);
        while (!game.gameOver && pos.moveCount < 42) {
            const ComputerMoveResult result = ComputerMove(engine, ui(), levelLimits);
            if (!result.played) break;
        }
        return MoveString(pos, game);
    }

    ComputerMoveResult MoveAt(int level, const char* moves, uint32_t seed = 1) {
        EXPECT_TRUE(SetupGame(engine, game, moves)) << moves;
        LevelRandom random(seed);
        MoveLimits levelLimits = limits;
        levelLimits.level = level;
        levelLimits.levelRandom = &random;
        return ComputerMove(engine, ui(), levelLimits);
    }
};

TEST_F(LevelTest, TheTableRunsFromTheLowestLevelToTheFullStrength) {
    for (int i = 0; i < kLevelCount; ++i) {
        const LevelSpec& level = kLevels[static_cast<size_t>(i)];
        EXPECT_EQ(level.number, i + 1);
        EXPECT_EQ(level.fullStrength, level.number == kFullStrengthLevel) << level.number;
        if (level.fullStrength) continue;
        // A search of one ply would not see the other side's reply.
        EXPECT_NE(level.depth, 1u) << level.number;
        if (i > 0) {
            EXPECT_GT(level.depth, kLevels[static_cast<size_t>(i - 1)].depth) << level.number;
        }
    }
    // A number from a damaged settings file plays at full strength.
    for (const int number : {0, -1, kLevelCount + 1})
        EXPECT_TRUE(LevelOf(number).fullStrength) << number;
}

// The names of the levels and the reasons a move string is refused are shown in both
// languages of the delivered language file.
TEST(LevelTextTest, EveryLanguageHasTheTexts) {
    IniFile languages;
    ASSERT_TRUE(languages.Load(TREVALK_LANG_CFG));
    std::vector<std::string> keys;
    for (const LevelSpec& level : kLevels) keys.emplace_back(level.nameKey);
    for (const MoveStringProblem problem :
         {MoveStringProblem::Empty, MoveStringProblem::BadCharacter, MoveStringProblem::FullColumn,
          MoveStringProblem::MoveAfterFour, MoveStringProblem::FourOnBoard,
          MoveStringProblem::FullBoard})
        keys.emplace_back(MoveStringProblemKey(problem));
    for (const char* language : {"Deutsch", "English"})
        for (const std::string& key : keys)
            EXPECT_TRUE(languages.Find(language, key)) << language << " lacks " << key;
}

// The same seed plays the same game again; other seeds play other games. (The deepest
// levels add nothing here but time.)
TEST_F(LevelTest, ASeedPlaysTheSameGameAgain) {
    for (int level = 1; level < kFullStrengthLevel; ++level) {
        if (LevelOf(level).depth > 8) continue;
        const std::string first = SelfPlay(level, 7);
        EXPECT_EQ(SelfPlay(level, 7), first) << "level " << level;
        std::string others;
        for (uint32_t seed = 8; seed < 12; ++seed) others += SelfPlay(level, seed) + " ";
        EXPECT_NE(others, (first + " ") + (first + " ") + (first + " ") + (first + " "))
            << "level " << level;
    }
}

struct TacticsCase {
    const char* name;
    const char* moves;
    int32_t column;  // the move every level from minLevel on plays
    int minLevel;
};
TREVALK_PRINT_CASE_BY_NAME(TacticsCase)

// Every level takes an immediate win; from the second level on every level also blocks
// the other side's immediate win, also where the threat is not in line with the last move.
TEST_F(LevelTest, LevelsTakeWinsAndBlockThreats) {
    const TacticsCase cases[] = {
        {"WinOnTheBottomRow", "112233", 4, 1},
        {"WinInAColumn", "121213", 1, 1},
        {"WinBeforeBlock", "121212", 1, 1},
        {"BlockOnTheBottomRow", "11223", 4, 2},
        {"BlockAThreatAwayFromTheLastMove", "2737411", 5, 2},
    };
    for (const TacticsCase& tc : cases) {
        for (int level = tc.minLevel; level < kFullStrengthLevel; ++level) {
            for (uint32_t seed = 1; seed <= 3; ++seed) {
                const ComputerMoveResult result = MoveAt(level, tc.moves, seed);
                EXPECT_TRUE(result.played);
                EXPECT_EQ(result.column, tc.column)
                    << tc.name << " level " << level << " seed " << seed;
            }
        }
    }
}

// A lower level searches without book and database and leaves the setting as it was.
TEST_F(LevelTest, TheBookSettingIsRestored) {
    settings.bookEnabled = true;
    const ComputerMoveResult result = MoveAt(3, "");
    EXPECT_TRUE(result.played);
    EXPECT_TRUE(settings.bookEnabled);
    EXPECT_EQ(ui().variation.find(ui().Text("_book")), std::string::npos) << ui().variation;
}

// A cancel during a level's search plays nothing and leaves the position as it was; a
// move-now request plays one of the moves scored so far, or any free column when the
// request comes before the first score.
TEST_F(LevelTest, CancelAndMoveNowDuringALevelSearch) {
    LevelRandom random(1);
    MoveLimits levelLimits = limits;
    levelLimits.level = kFullStrengthLevel - 1;
    levelLimits.levelRandom = &random;
    for (const long pump : {1L, 200L}) {
        ASSERT_TRUE(SetupGame(engine, game, kQuietMoves));
        const GameSnapshot before = GameSnapshot::Take(pos, game);
        ui().pumpCalls = 0;
        StopAtPump(pump, false);
        EXPECT_FALSE(ComputerMove(engine, ui(), levelLimits).played) << pump;
        EXPECT_EQ(Difference(GameSnapshot::Take(pos, game), before), "") << pump;
        EXPECT_TRUE(ui().controlsEnabled);

        ui().pumpCalls = 0;
        StopAtPump(pump, true);
        EXPECT_TRUE(ComputerMove(engine, ui(), levelLimits).played) << pump;
        EXPECT_EQ(pos.moveCount, before.moveCount + 1) << pump;
    }
}

// Without a generator a level plays its best move, the same every time.
TEST_F(LevelTest, WithoutAGeneratorTheBestMoveIsPlayed) {
    MoveLimits levelLimits = limits;
    levelLimits.level = 3;
    ASSERT_TRUE(SetupGame(engine, game, kQuietMoves));
    const int32_t first = ComputerMove(engine, ui(), levelLimits).column;
    ASSERT_TRUE(SetupGame(engine, game, kQuietMoves));
    ClearHashTable(engine, false);
    EXPECT_EQ(ComputerMove(engine, ui(), levelLimits).column, first);
}

}  // namespace
}  // namespace trevalk::testing
