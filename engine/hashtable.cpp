/*
 * Manages the transposition table's storage and how it is cleared. AllocateHashTable sizes and
 * allocates the entry array together with a bitmap holding one bit per 8-entry block, then clears
 * the table. StoreEntry packs each entry into 8 bytes, sets its block's bit, and records the
 * bitmap word the first time that word is used. ClearHashTable uses that record, or scans the
 * whole bitmap once more than 64 words were touched, and refills only the marked blocks with the
 * empty pattern. QueryMemoryStatus and TestMemory pick an exponent that fits in physical memory.
 */
#include "engine/hashtable.h"

#include <sys/mman.h>
#include <sys/sysinfo.h>

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <new>
#include <string>

#include "engine/engine.h"

namespace trevalk {

namespace {
// Rounded up, so a partial last block still gets its own bit; 2^16 entries give 8192 blocks.
uint32_t BlockCount(const TranspositionTable& tt) {
    return (tt.hashSize + kHashBlockEntries - 1) / kHashBlockEntries;
}
// Also rounded up: 8192 blocks need 128 words, and 2^21 entries need 4096 words.
uint32_t BlockWords(const TranspositionTable& tt) {
    return (BlockCount(tt) + 63) / 64;
}

// An empty slot: lock 0, magnitude 4, age 63.
constexpr HashEntry kEmptyEntry{0, 0xFC04, 0, 0};

// The entries' storage, in 2 MiB pages where the system gives them: the table's probes
// land anywhere in it, and with small pages every probe costs a TLB miss, and allocating
// the default 16 MiB table costs four thousand page faults (60-200 ms of system time
// measured here, against a few for 2 MiB pages). Nothing on failure.
HashEntry* AllocateEntries(uint32_t count) {
    constexpr size_t kHugePage = size_t{2} << 20;
    const size_t bytes = size_t{count} * sizeof(HashEntry);
    // Tables smaller than a huge page, such as 2^16 entries (512 KiB), take ordinary alignment.
    // aligned_alloc needs the size to be a multiple of the alignment, hence the rounding below.
    const size_t alignment = bytes >= kHugePage ? kHugePage : alignof(std::max_align_t);
    void* memory = std::aligned_alloc(alignment, (bytes + alignment - 1) / alignment * alignment);
    if (memory == nullptr) return nullptr;
#ifdef MADV_HUGEPAGE
    // Only a hint: whatever madvise returns, the memory is already allocated and usable with small
    // pages.
    if (alignment == kHugePage) madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    return static_cast<HashEntry*>(memory);
}
}  // namespace

TranspositionTable::~TranspositionTable() {
    ReleaseHashTable(*this);
}

void StoreEntry(TranspositionTable& tt, uint32_t slot, uint32_t lock, uint32_t age, int32_t move,
                bool upper, bool lower, uint32_t depth, int32_t value) {
    // Only 10 bits are kept. A value of -5 stores magnitude 5 here and puts the sign in the top
    // bit of moveSign.
    const uint32_t magnitude = static_cast<uint32_t>(value < 0 ? -value : value) & 0x3FF;
    const uint32_t clampedAge = age > 63 ? 63 : age;
    const uint32_t clampedDepth = depth > 63 ? 63 : depth;
    const uint32_t block = slot / kHashBlockEntries;
    uint64_t& written = tt.writtenBlocks[block / 64];
    // First write into this bitmap word since the last clear. The count climbs to kListedWords + 1
    // and then stops, and ClearHashTable reads that as "scan the whole bitmap".
    if (written == 0 && tt.writtenWordCount <= TranspositionTable::kListedWords) {
        if (tt.writtenWordCount < TranspositionTable::kListedWords)
            tt.writtenWords[tt.writtenWordCount] = block / 64;
        ++tt.writtenWordCount;
    }
    // Example: slot 1000 is block 125, which is bit 61 of word 1.
    written |= uint64_t{1} << (block % 64);
    HashEntry& e = tt.hashTable[slot];
    e.lock = lock;
    e.magnitudeAge = static_cast<uint16_t>(magnitude | (clampedAge << 10));
    // Columns fit in 7 bits; bit 7 carries the sign so that Value() can rebuild a negative number.
    e.moveSign = static_cast<uint8_t>((move & 0x7F) | (value < 0 ? 0x80 : 0));
    e.depthFlags = static_cast<uint8_t>(clampedDepth | (lower ? 0x40 : 0) | (upper ? 0x80 : 0));
}

void ClearHashTable(Engine& engine, bool showTexts) {
    TranspositionTable& tt = engine.tt;
    if (showTexts) engine.hooks.ShowStatus("_delhash");
    engine.hooks.RunEventPump();
    const auto clearWord = [&tt](uint32_t word) {
        // A full word covers 64 blocks, which is 512 consecutive entries filled with one call.
        if (tt.writtenBlocks[word] == ~uint64_t{0}) {  // after a long search: in one go
            const uint32_t first = word * 64 * kHashBlockEntries;
            const uint32_t last = std::min(first + 64 * kHashBlockEntries, tt.hashSize);
            std::fill(tt.hashTable + first, tt.hashTable + last, kEmptyEntry);
        } else {
            for (uint64_t bits = tt.writtenBlocks[word]; bits != 0; bits &= bits - 1) {
                const uint32_t first = (word * 64 + std::countr_zero(bits)) * kHashBlockEntries;
                const uint32_t last = std::min(first + kHashBlockEntries, tt.hashSize);
                std::fill(tt.hashTable + first, tt.hashTable + last, kEmptyEntry);
            }
        }
        // Zeroing the word keeps the bitmap in step with the emptied table for the next round of
        // stores.
        tt.writtenBlocks[word] = 0;
    };
    // Within the limit, the listed words are exactly the non-zero ones, so the bitmap itself need
    // not be read.
    if (tt.writtenWordCount <= TranspositionTable::kListedWords) {
        for (uint32_t i = 0; i < tt.writtenWordCount; ++i) clearWord(tt.writtenWords[i]);
    } else {
        const uint32_t words = BlockWords(tt);
        for (uint32_t word = 0; word < words; ++word)
            if (tt.writtenBlocks[word] != 0) clearWord(word);
    }
    tt.writtenWordCount = 0;
    if (showTexts) engine.hooks.ShowStatus("_hashdel");
    tt.hashFill = 0;
}

MemoryStatus QueryMemoryStatus() {
    MemoryStatus status;
    // MemAvailable is the kernel's estimate of what can be allocated without swapping;
    // sysinfo() only knows free memory, so /proc/meminfo comes first.
    std::ifstream meminfo("/proc/meminfo");
    std::string name;
    uint64_t kilobytes = 0;
    std::string unit;
    // Each line reads as a name, a number and a unit. The loop stops at end of file or at the
    // first line that does not parse this way.
    while (meminfo >> name >> kilobytes) {
        // Consumes the rest of the line, such as the kB unit.
        std::getline(meminfo, unit);
        if (name == "MemTotal:") status.totalBytes = kilobytes * 1024;
        if (name == "MemAvailable:") status.availableBytes = kilobytes * 1024;
    }
    // Falls back when the file is missing or lacks a field; any figure already read is kept.
    if (status.totalBytes == 0 || status.availableBytes == 0) {
        struct sysinfo info {};
        if (sysinfo(&info) == 0) {
            if (status.totalBytes == 0)
                status.totalBytes = static_cast<uint64_t>(info.totalram) * info.mem_unit;
            if (status.availableBytes == 0)
                status.availableBytes =
                    static_cast<uint64_t>(info.freeram + info.bufferram) * info.mem_unit;
        }
    }
    return status;
}

void TestMemory(int32_t& exponent, bool memTestEnabled, const MemoryStatus& memory) {
    // Example: with a 100 MiB limit and exponent 26 (512 MiB of entries), the loop stops at 23,
    // which is 64 MiB.
    const uint64_t limit = memTestEnabled ? memory.availableBytes : memory.totalBytes;
    while (exponent > kMinHashIndex && (uint64_t{1} << exponent) * sizeof(HashEntry) > limit)
        --exponent;
    // Raises an exponent that came in below the minimum.
    if (exponent < kMinHashIndex) exponent = kMinHashIndex;
}

void TestMemory(int32_t& exponent, bool memTestEnabled) {
    TestMemory(exponent, memTestEnabled, QueryMemoryStatus());
}

void ReleaseHashTable(TranspositionTable& tt) {
    // Both free calls accept null and the pointers are then reset, so a second release, such as
    // the destructor's after an explicit one, frees nothing twice.
    std::free(tt.hashTable);
    delete[] tt.writtenBlocks;
    tt.hashTable = nullptr;
    tt.writtenBlocks = nullptr;
    tt.hashSize = 0;
    tt.hashMask = 0;
    tt.hashFill = 0;
    tt.writtenWordCount = 0;
}

int32_t AllocateHashTable(Engine& engine, int32_t exponent) {
    TranspositionTable& tt = engine.tt;
    ReleaseHashTable(tt);
    if (exponent < kMinHashIndex) exponent = kMinHashIndex;
    if (exponent > kMaxHashIndex) exponent = kMaxHashIndex;
    // Each failed size, whether for the entries or for the bitmap, falls back to the next smaller
    // power of two.
    for (;; --exponent) {
        const uint32_t size = uint32_t{1} << exponent;
        tt.hashTable = AllocateEntries(size);
        if (tt.hashTable != nullptr) {
            tt.hashSize = size;
            tt.hashMask = size - 1;
            tt.writtenBlocks = new (std::nothrow) uint64_t[BlockWords(tt)];
            if (tt.writtenBlocks != nullptr) break;
            // The entries are released again so that the smaller attempt starts from nothing.
            ReleaseHashTable(tt);
        }
        // Failure at the minimum size leaves nothing smaller to try, so it is reported by
        // exception.
        if (exponent == kMinHashIndex) throw std::bad_alloc();
    }
    engine.settings.hashIndex = exponent;
    // A new block holds anything: mark every block written so that the clear empties all.
    std::fill_n(tt.writtenBlocks, BlockWords(tt), ~uint64_t{0});
    // A count above kListedWords makes ClearHashTable scan every word. Each word is full, so the
    // whole array is filled.
    tt.writtenWordCount = TranspositionTable::kListedWords + 1;
    ClearHashTable(engine, false);
    return exponent;
}

}  // namespace trevalk
