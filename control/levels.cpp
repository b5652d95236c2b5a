#include "control/levels.h"

#include <vector>

#include "engine/board.h"
#include "engine/search.h"

namespace trevalk {
namespace {

constexpr int32_t kNoScore = -100000;

// Scores column c (1..7) for colour: a move that completes four scores as a win at the
// first ply; any other is searched to depth (for depth 0 it scores 0). The position
// after the root move was not followed by the search from its start, so its threats are
// looked for everywhere (fullScanPly).
int32_t ScoreRootMove(Engine& engine, int32_t colour, int32_t c, uint32_t depth) {
    Position& pos = engine.pos;
    if (WinsAt(pos, c, pos.freeRow[c], colour)) return 999;
    if (depth == 0) return 0;
    SearchState& search = engine.search;
    search.horizon = depth;
    search.iterationDepth = depth;
    if (depth > search.maxPly) search.maxPly = depth;
    search.ply = 1;
    search.fullScanPly = 2;
    ++search.nodeCount;
    Play(pos, c, colour);
    const int32_t v = -Search(engine, -colour, -1000, 1000, c);
    Undo(pos, c, colour);
    search.fullScanPly = 0;
    return v;
}

}  // namespace

const LevelSpec& LevelOf(int number) {
    if (number < 1 || number > kLevelCount) return kLevels[kFullStrengthLevel - 1];
    return kLevels[static_cast<size_t>(number - 1)];
}

LevelChoice ChooseLevelMove(Engine& engine, const LevelSpec& level, LevelRandom* random) {
    LevelChoice choice;
    choice.depth = level.depth;
    const int32_t colour = engine.pos.yellowToMove ? kYellow : kRed;
    const bool savedBook = engine.settings.bookEnabled;
    engine.settings.bookEnabled = false;
    if (random != nullptr) {
        const uint64_t high = (*random)();
        engine.random.Seed((high << 32) | (*random)());
    }

    std::array<int32_t, 7> scores;
    scores.fill(kNoScore);
    int32_t best = kNoScore;
    for (int32_t c = 1; c <= 7; ++c) {
        if (engine.pos.freeRow[c] == 0) continue;
        const int32_t v = ScoreRootMove(engine, colour, c, level.depth);
        // An interrupted search proves nothing: its score is not used.
        if (engine.flags.abortSearch) break;
        scores[c - 1] = v;
        if (v > best) best = v;
    }
    engine.settings.bookEnabled = savedBook;
    if (engine.flags.abortSearch && !engine.flags.moveNowRequested) return choice;
    if (best == kNoScore) {
        // A move-now request before the first score: any free column may be played.
        best = 0;
        for (int32_t c = 1; c <= 7; ++c)
            if (engine.pos.freeRow[c] != 0) scores[c - 1] = 0;
        if (engine.pos.moveCount >= 42) return choice;
    }

    std::vector<int32_t> candidates;
    for (int32_t c = 0; c < 7; ++c)
        if (scores[c] != kNoScore && scores[c] >= best - level.margin) candidates.push_back(c);
    if (random == nullptr) {
        for (int32_t c = 0; c < 7 && choice.column < 0; ++c)
            if (scores[c] == best) choice.column = c;
    } else {
        choice.column =
            candidates[std::uniform_int_distribution<size_t>(0, candidates.size() - 1)(*random)];
    }
    choice.value = scores[choice.column];
    return choice;
}

}  // namespace trevalk
