/*
 * Computes the engine's lock key and mirror key for a position from its pieces, builds the sorted
 * database words from the data lines, and counts the ways lookups in those words would go wrong.
 * CheckTables builds the words once, then probes them through MatchingTags for each database
 * position and each other eight-piece position. The binary search in InTable depends on
 * DatabaseWords having sorted them.
 */
#include "seed_check.h"

#include <algorithm>
#include <bit>

#include "engine/book.h"

namespace trevalk::makedb {
namespace {

bool InTable(const std::vector<uint32_t>& words, uint32_t key) {
    return std::binary_search(words.begin(), words.end(), key);
}

bool IsExceptional(uint32_t key) {
    return key == kExceptionalKeys[0] || key == kExceptionalKeys[1];
}

// Bit mask of the tags (1 << tag index) under which the position finds an entry.
unsigned MatchingTags(const std::vector<uint32_t>& words, const PositionKeys& keys) {
    unsigned tags = 0;
    for (int t = 0; t < 3; ++t) {
        // A tag matches when the position's own key or its mirror's key, XORed with that tag, is a
        // stored word.
        if (InTable(words, keys.lock ^ resultTag[t]) || InTable(words, keys.mirror ^ resultTag[t]))
            tags |= 1u << t;
    }
    return tags;
}

bool HasExceptionalKey(const PositionKeys& keys) {
    for (const uint32_t tag : resultTag) {
        if (IsExceptional(keys.lock ^ tag) || IsExceptional(keys.mirror ^ tag)) return true;
    }
    return false;
}

}  // namespace

PositionKeys KeysOf(const Pieces& pieces, const KeyTables& tables) {
    PositionKeys keys{tables.emptyLockKey, tables.emptyLockKey};
    // colourIndex 0 takes red's pieces and 1 yellow's; because the keys are built by XOR, the
    // order in which pieces are visited does not matter.
    for (int colourIndex = 0; colourIndex < 2; ++colourIndex) {
        uint64_t bits = colourIndex == 1 ? pieces.yellow : pieces.red;
        while (bits != 0) {
            const int square = std::countr_zero(bits);
            bits &= bits - 1;
            const int column = square / 7;              // 0-based, from the left
            // Height 0 becomes row 6 and height 5 becomes row 1; the table is indexed by row - 1.
            const int row = kBoardHeight - square % 7;  // the engine's row: 1 top .. 6 bottom
            keys.lock ^= tables.lockRandom[colourIndex][column][row - 1];
            // mirror reads the entry for column 6 - column, which gives the key the mirror image
            // would have.
            keys.mirror ^= tables.lockRandom[colourIndex][kBoardColumns - 1 - column][row - 1];
        }
    }
    return keys;
}

std::vector<uint32_t> DatabaseWords(const std::vector<DatabaseLine>& lines,
                                    const KeyTables& tables) {
    std::vector<uint32_t> words;
    words.reserve(lines.size());
    for (const DatabaseLine& line : lines)
        words.push_back(KeysOf(line.pieces, tables).lock ^ resultTag[line.result]);
    std::sort(words.begin(), words.end());
    return words;
}

SeedCheck CheckTables(const KeyTables& tables, const std::vector<DatabaseLine>& lines,
                      const std::vector<Pieces>& others) {
    SeedCheck check;
    const std::vector<uint32_t> words = DatabaseWords(lines, tables);
    for (const DatabaseLine& line : lines) {
        const PositionKeys keys = KeysOf(line.pieces, tables);
        // Example: a loss line (tag 1) with tags 0b011 has bit_width 2, index 1, its own result,
        // and is only shadowed; tags 0b110 give index 2, which counts as a wrong result.
        const unsigned tags = MatchingTags(words, keys);
        // The lookup keeps the last tag that matches; the own tag always does.
        if (static_cast<int>(std::bit_width(tags)) - 1 != line.result) ++check.wrongResults;
        // Masks the tags below the line's own; a win (tag 0) gives mask 0 and is never shadowed.
        if ((tags & ((1u << line.result) - 1)) != 0) ++check.shadowedMatches;
        if (HasExceptionalKey(keys)) ++check.exceptionalKeys;
    }
    for (const Pieces& pieces : others) {
        const PositionKeys keys = KeysOf(pieces, tables);
        // Any tag at all counts, since a position outside the database should find no entry.
        if (MatchingTags(words, keys) != 0) ++check.otherMatches;
        if (HasExceptionalKey(keys)) ++check.exceptionalKeys;
    }
    return check;
}

}  // namespace trevalk::makedb
