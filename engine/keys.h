// The fixed random tables behind the three position keys. They are generated from one
// seed by splitmix64, so the whole key set is reproducible from kKeySeed alone. The
// opening book and the eight-piece database store lockKey values made with these
// tables: changing the seed means rebuilding both data files (see tools/).
#pragma once

#include <array>
#include <cstdint>

namespace trevalk {

inline constexpr uint64_t kKeySeed = 0x54726576616C6B08ULL;

struct KeyTables {
    uint32_t lockRandom[2][7][6];  // [colour index][column - 1][row - 1]
    uint32_t indexRandom[2][7][6];
    uint32_t emptyIndexKey;  // indexKey of the empty board
    uint32_t emptyLockKey;   // lockKey (and mirrorKey) of the empty board
};

constexpr uint64_t SplitMix64(uint64_t& state) {
    state += 0x9E3779B97F4A7C15ULL;
    uint64_t z = state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

// Draws, in this order: the 84 lockRandom entries, the 84 indexRandom entries, the
// empty board's indexKey and its lockKey; each the upper half of one splitmix64 output.
constexpr KeyTables MakeKeyTables(uint64_t seed) {
    KeyTables t{};
    uint64_t state = seed;
    auto next = [&state]() { return static_cast<uint32_t>(SplitMix64(state) >> 32); };
    for (auto& colour : t.lockRandom)
        for (auto& column : colour)
            for (auto& entry : column) entry = next();
    for (auto& colour : t.indexRandom)
        for (auto& column : colour)
            for (auto& entry : column) entry = next();
    t.emptyIndexKey = next();
    t.emptyLockKey = next();
    return t;
}

inline constexpr KeyTables keyTables = MakeKeyTables(kKeySeed);
inline constexpr const auto& lockRandom = keyTables.lockRandom;
inline constexpr const auto& indexRandom = keyTables.indexRandom;

}  // namespace trevalk
