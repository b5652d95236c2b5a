// The transposition table: one block of hashSize 8-byte entries, hashSize a power of two
// between 2^16 and 2^26. The slot of a position is the low bits of its indexKey; the
// entry's lock is the independent lockKey, which tells apart positions sharing a slot.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/state.h"

namespace trevalk {

constexpr int kMinHashIndex = 16;
constexpr int kMaxHashIndex = 26;

// One table entry, 8 bytes, little-endian, no padding:
//   bytes 0-3  lock        lockKey of the stored position; 0 marks an empty slot
//   bytes 4-5  bits 0-9    magnitude of the stored value (0..1023)
//              bits 10-15  age: pieces of the storing node plus one (moveCount + ply)
//   byte 6     bits 0-6    best column 1..7, 0 = none
//              bit 7       sign: the stored value is negative
//   byte 7     bits 0-5    depth: moveCount + horizon (horizon counted from the empty board)
//              bit 6       lower: the value is a lower bound (the node failed high)
//              bit 7       upper: the value is an upper bound (the node failed low)
// With neither bound flag the value is exact.
struct HashEntry {
    uint32_t lock;
    uint16_t magnitudeAge;
    uint8_t moveSign;
    uint8_t depthFlags;

    int32_t Value() const {
        const int32_t magnitude = magnitudeAge & 0x3FF;
        return (moveSign & 0x80) ? -magnitude : magnitude;
    }
    uint32_t Age() const { return magnitudeAge >> 10; }
    int32_t Move() const { return moveSign & 0x7F; }
    uint32_t Depth() const { return depthFlags & 0x3F; }
    bool Lower() const { return (depthFlags & 0x40) != 0; }
    bool Upper() const { return (depthFlags & 0x80) != 0; }
};
static_assert(sizeof(HashEntry) == 8, "a table entry is 8 bytes");

// Entries per block of the written-blocks map: one 64-byte cache line of table. The clear
// after a short analysis then writes only the lines its few hundred scattered stores
// touched; the map's scan costs a read of 32 KiB at the default 2^21 entries, 1 MiB at the
// largest table.
constexpr uint32_t kHashBlockEntries = 8;

struct TranspositionTable {
    HashEntry* hashTable = nullptr;
    uint32_t hashSize = 0;  // entries, a power of two
    uint32_t hashMask = 0;  // hashSize - 1
    uint32_t hashFill = 0;  // stores into empty slots since the last clear
    // One bit per block of kHashBlockEntries entries: written since the last clear.
    // Clearing then touches only those blocks, which makes the clears before and after
    // every analysis cheap when the analysis itself was small.
    uint64_t* writtenBlocks = nullptr;
    // The words of writtenBlocks that became non-zero since the last clear, while there are
    // at most kListedWords of them; a count above that means "scan them all". The clear
    // after a short analysis then need not read the whole map either.
    static constexpr uint32_t kListedWords = 64;
    uint32_t writtenWords[kListedWords] = {};
    uint32_t writtenWordCount = 0;

    TranspositionTable() = default;
    ~TranspositionTable();  // releases the table
    TranspositionTable(const TranspositionTable&) = delete;
    TranspositionTable& operator=(const TranspositionTable&) = delete;
};

struct Engine;

// Packs one entry and writes it into slot. Age and depth are 6-bit fields; larger
// numbers are stored as 63 so that they cannot spill into the neighbouring bits.
void StoreEntry(TranspositionTable& tt, uint32_t slot, uint32_t lock, uint32_t age, int32_t move,
                bool upper, bool lower, uint32_t depth, int32_t value);

// Empties every slot and resets hashFill. With showTexts the information line shows
// "_delhash" before and "_hashdel" after; the event pump runs in between.
void ClearHashTable(Engine& engine, bool showTexts);

// Total and available physical memory in bytes.
struct MemoryStatus {
    uint64_t totalBytes = 0;
    uint64_t availableBytes = 0;
};
// Reads the system's physical memory figures.
MemoryStatus QueryMemoryStatus();

// Lowers exponent until 2^exponent entries of 8 bytes fit into the memory limit (the
// available memory with memTestEnabled, else the total), never below 16.
void TestMemory(int32_t& exponent, bool memTestEnabled);
void TestMemory(int32_t& exponent, bool memTestEnabled, const MemoryStatus& memory);

// Releases the current table and allocates 2^exponent entries (exponent clamped into
// 16..26). When the allocation fails the next smaller size is tried, down to 2^16.
// The new table is cleared. Returns the exponent in use; settings.hashIndex follows.
int32_t AllocateHashTable(Engine& engine, int32_t exponent);
void ReleaseHashTable(TranspositionTable& tt);

}  // namespace trevalk
