// The computer's playing strengths. The highest level is the full strength (opening
// book, eight-piece database, root proofs and the deepened search under the time per
// move); every lower level scores each root move with a search of its own fixed depth,
// without book and database, and picks at random among the moves within its margin of
// the best. The table below is the one place that defines the levels.
#pragma once

#include <array>
#include <cstdint>
#include <random>

#include "engine/engine.h"

namespace trevalk {

// The generator behind a level's choices. Its owner (the window, a match, a test) seeds
// it, so that a game can be played again move for move.
using LevelRandom = std::mt19937;

struct LevelSpec {
    int number;           // 1..kLevelCount, as menus and the command line show it
    const char* nameKey;  // the level's name in the language file
    bool fullStrength;    // book, database, root proofs and the timed search
    // Lower levels: the search depth of every root move in plies, at least 2 (0: no
    // search, only a move that completes four is told apart) and the margin below the best
    // score within which a move may be picked.
    uint32_t depth;
    int32_t margin;
};

inline constexpr std::array<LevelSpec, 6> kLevels = {{
    {1, "Level1", false, 0, 0},
    {2, "Level2", false, 2, 300},
    {3, "Level3", false, 4, 30},
    {4, "Level4", false, 8, 0},
    {5, "Level5", false, 12, 0},
    {6, "Level6", true, 0, 0},
}};

inline constexpr int kLevelCount = static_cast<int>(kLevels.size());
inline constexpr int kFullStrengthLevel = kLevelCount;

// The level of a number, the full strength for a number outside 1..kLevelCount (a
// damaged settings file, say).
const LevelSpec& LevelOf(int number);

// What a lower level chose.
struct LevelChoice {
    int32_t column = -1;  // 0-based; -1 when the search was cancelled or no column is free
    int32_t value = 0;    // the chosen move's score
    uint32_t depth = 0;
};

// Chooses the move of the side to move in the game position at a lower level. The book
// and database stay off for the search (the setting is restored), the evaluation's noise
// is drawn from random too, and the event pump runs as in any search: a cancel
// (abortSearch) gives column -1, a move-now request the choice among the moves scored
// so far (among all free columns when none was scored yet). Without a generator the first of the
// best moves is taken.
LevelChoice ChooseLevelMove(Engine& engine, const LevelSpec& level, LevelRandom* random);

}  // namespace trevalk
