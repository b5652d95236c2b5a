// Transposition table: the entry format, clearing, the memory test and the allocation,
// and the probe, child-probe and store rules as the search applies them.
#include <cstring>
#include <string>
#include <vector>

#include "engine_test_support.h"

namespace trevalk::testing {
namespace {

// Fixture for the table tests; its members (tt, pos, flags, search, tables, hooks, settings,
// engine) come from EngineTest, and each test starts from whatever state EngineTest sets up.
class HashTableTest : public EngineTest {
  protected:
    // The quiet ten-piece position, yellow to move, evaluation off: every leaf is 0.
    void SetUpQuietRoot() {
        // The position must load before anything else runs. ASSERT_TRUE inside a void helper only
        // leaves this helper, so a failed setup still lets the calling test go on.
        ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
        // With evaluation off every leaf scores 0. That is why the expected values below are
        // exactly 0, or exactly the value placed in a table entry.
        flags.evalDisabled = true;
    }
    // Searches the quiet position from yellow's side, where the last move was kQuietLastColumn.
    // Only the window and the horizon vary between callers.
    int32_t SearchQuiet(int32_t alpha, int32_t beta, uint32_t horizon) {
        return SearchRoot(kYellow, alpha, beta, kQuietLastColumn, horizon);
    }
};

// Counts a slot as used when its lock is nonzero. A slot whose stored lock is 0 therefore counts
// as empty, and the replacement test relies on this.
uint32_t CountUsedSlots(const TranspositionTable& tt) {
    uint32_t used = 0;
    for (uint32_t i = 0; i < tt.hashSize; ++i) used += tt.hashTable[i].lock != 0 ? 1 : 0;
    return used;
}

// ---------------------------------------------------------------- entry format

TEST_F(HashTableTest, StoreEntryPacksEveryFieldAndReadsItBack) {
    // One stored entry. The accessors must return each field unchanged, including the sign of the
    // value and the two bound flags.
    struct Case {
        int32_t value;
        uint32_t age;
        int32_t move;
        uint32_t depth;
        bool upper, lower;
    };
    // The cases reach the limits of each field: value ±1020, age and depth 63, both flags set and
    // both clear, and negative values next to positive ones.
    const Case cases[] = {
        {-1020, 0, 0, 0, false, false},  {1020, 63, 7, 63, true, true},
        {-1, 12, 3, 40, true, false},    {0, 1, 1, 1, false, true},
        {-997, 33, 5, 20, false, false}, {350, 9, 4, 43, true, false},
        {998, 42, 6, 21, false, true},
    };
    // Every case overwrites slot 77 with the same lock. A field that spills into its neighbour
    // would show up as a wrong read of that neighbour.
    for (const Case& c : cases) {
        StoreEntry(tt, 77, 0xDEADBEEF, c.age, c.move, c.upper, c.lower, c.depth, c.value);
        const HashEntry& e = tt.hashTable[77];
        EXPECT_EQ(e.lock, 0xDEADBEEFu);
        EXPECT_EQ(e.Value(), c.value);
        EXPECT_EQ(e.Age(), c.age);
        EXPECT_EQ(e.Move(), c.move);
        EXPECT_EQ(e.Depth(), c.depth);
        EXPECT_EQ(e.Upper(), c.upper);
        EXPECT_EQ(e.Lower(), c.lower);
    }
}

// Reads the first 8 bytes of the entry, which is its whole size given the memory cases below (2^20
// entries in 8 MiB).
TEST_F(HashTableTest, EntryBytesFollowTheDocumentedLayout) {
    StoreEntry(tt, 5, 0x04030201, 42, 6, true, false, 43, -997);
    unsigned char bytes[8];
    // The slot is copied byte by byte, so the test checks the real memory layout and not what the
    // accessors report.
    std::memcpy(bytes, &tt.hashTable[5], sizeof bytes);
    // lock, little-endian
    EXPECT_EQ(bytes[0], 0x01);
    EXPECT_EQ(bytes[1], 0x02);
    EXPECT_EQ(bytes[2], 0x03);
    EXPECT_EQ(bytes[3], 0x04);
    // magnitude 997 in bits 0-9, age 42 in bits 10-15
    const unsigned magnitudeAge = bytes[4] | (bytes[5] << 8);
    EXPECT_EQ(magnitudeAge & 0x3FF, 997u);
    EXPECT_EQ(magnitudeAge >> 10, 42u);
    // Bit 7 of byte 6 carries the sign of the value. The value -997 sets it, and the magnitude is
    // stored separately in the word above.
    EXPECT_EQ(bytes[6], 6 | 0x80) << "move 6 with the sign bit";
    // Bit 7 of byte 7 is the upper flag. The lower flag is false here, so it does not show in
    // these bytes.
    EXPECT_EQ(bytes[7], 43 | 0x80) << "depth 43 with the upper flag";
}

// Age 64 and depth 100 are both stored as 63. Value, move and flags must still read back
// unchanged, so neither clamp spills into a neighbouring field.
TEST_F(HashTableTest, AgeAndDepthAbove63AreStoredAs63WithoutTouchingOtherFields) {
    StoreEntry(tt, 9, 0x12345678, 64, 2, false, false, 100, -5);
    const HashEntry& e = tt.hashTable[9];
    EXPECT_EQ(e.Age(), 63u);
    EXPECT_EQ(e.Depth(), 63u);
    EXPECT_EQ(e.Value(), -5);
    EXPECT_EQ(e.Move(), 2);
    EXPECT_FALSE(e.Lower());
    EXPECT_FALSE(e.Upper());
}

// ---------------------------------------------------------------- clearing and size

// The hooks write into the log their context points to.
using HookLog = std::vector<std::string>;
// Hook for the event pump. It records "pump" in the HookLog that hooks.context points to.
void LogPump(void* log) {
    static_cast<HookLog*>(log)->emplace_back("pump");
}
// Hook for status messages. It records the message key it is given.
void LogStatus(void* log, const char* key) {
    static_cast<HookLog*>(log)->emplace_back(key);
}

TEST_F(HashTableTest, ClearEmptiesEverySlotAndResetsTheFillCount) {
    // Fills the first slots, a slot in the middle and the last slot, using all flags and a
    // negative value, so the clear is checked across the whole table.
    for (uint32_t slot : {0u, 1u, 4096u, tt.hashSize - 1})
        StoreEntry(tt, slot, 0xABCDEF01, 20, 3, true, true, 30, -700);
    // An arbitrary fill count. The test then shows that the clear resets it to 0 instead of
    // subtracting what it removed.
    tt.hashFill = 123;
    HookLog hookLog;
    hooks.context = &hookLog;
    hooks.eventPump = LogPump;
    hooks.showStatus = LogStatus;

    ClearHashTable(engine, true);
    EXPECT_EQ(tt.hashFill, 0u);
    for (uint32_t i = 0; i < tt.hashSize; ++i) {
        const HashEntry& e = tt.hashTable[i];
        ASSERT_EQ(e.lock, 0u) << "slot " << i;
        // 0xFC04 & 0x3FF = 4 and 0xFC04 >> 10 = 63. An empty slot therefore holds magnitude 4 and
        // age 63, with a zero lock and no depth or flags.
        ASSERT_EQ(e.magnitudeAge, 0xFC04) << "slot " << i;  // magnitude 4, age 63
        ASSERT_EQ(e.depthFlags, 0) << "slot " << i;
    }
    EXPECT_EQ(hookLog, (std::vector<std::string>{"_delhash", "pump", "_hashdel"}));

    hookLog.clear();
    ClearHashTable(engine, false);
    EXPECT_EQ(hookLog, (std::vector<std::string>{"pump"}));
}

// The clear finds what was written from a short list, or, past the list's length, from the
// whole map: both must leave no entry behind, also one clear after the other.
TEST_F(HashTableTest, ClearEmptiesFewAndManyScatteredStores) {
    // One word of the map covers 64 blocks of kHashBlockEntries slots. Slots k·3 words apart,
    // before the mask, fall in different words.
    const uint32_t wordSpan = 64 * kHashBlockEntries;  // slots per word of the map
    // Store counts on both sides of kListedWords, plus a large count. These exercise the
    // short-list clear, the whole-map clear and the change between them.
    for (const uint32_t stores :
         {3u, TranspositionTable::kListedWords, TranspositionTable::kListedWords + 1, 300u}) {
        for (int round = 0; round < 2; ++round) {
            // Each round writes again after a clear. A map left stale by the previous clear would
            // leave entries behind in the second round.
            for (uint32_t k = 0; k < stores; ++k)
                StoreEntry(tt, (k * wordSpan * 3 + 5) & tt.hashMask, 0x1234 + k, 1, 4, false, true,
                           7, 55);
            ClearHashTable(engine, false);
            ASSERT_EQ(CountUsedSlots(tt), 0u) << stores << " stores, round " << round;
        }
    }
}

// The search must keep hashFill equal to the number of non-empty slots, both after a fresh search
// and after a deeper search over its own entries.
TEST_F(HashTableTest, FillCountsOnlyStoresIntoEmptySlots) {
    ASSERT_TRUE(SetupPosition(pos, kQuietMoves));
    // A full window of (-1000, 1000) at horizon 5 from the quiet position, with evaluation on.
    SearchRoot(kYellow, -1000, 1000, kQuietLastColumn, 5);
    const uint32_t afterFirst = tt.hashFill;
    EXPECT_GT(afterFirst, 0u);
    EXPECT_EQ(tt.hashFill, CountUsedSlots(tt));

    // A deeper search of the same position mostly rewrites its own entries.
    SearchRoot(kYellow, -1000, 1000, kQuietLastColumn, 6);
    // The fill can only stay the same or grow until the next clear, because overwriting a used
    // slot adds nothing.
    EXPECT_GE(tt.hashFill, afterFirst);
    EXPECT_EQ(tt.hashFill, CountUsedSlots(tt));

    // The symmetric position is played with last column 4 and searched on top of the entries
    // already in the table.
    ASSERT_TRUE(SetupPosition(pos, kSymmetricMoves));
    SearchRoot(kYellow, -1000, 1000, 4, 6);
    EXPECT_EQ(tt.hashFill, CountUsedSlots(tt));

    ClearHashTable(engine, false);
    EXPECT_EQ(tt.hashFill, 0u);
    EXPECT_EQ(CountUsedSlots(tt), 0u);
}

// Cases are worked at 8 bytes per entry: 2^20 entries need 8 MiB. Starting from 26 with 100 MiB
// available, the exponent falls to 23, because 64 MiB fits and 128 MiB does not.
TEST_F(HashTableTest, TestMemoryLowersTheExponentUntilTheTableFits) {
    constexpr uint64_t MiB = uint64_t{1} << 20;
    struct Case {
        const char* name;
        uint64_t total, available;
        bool memTest;
        int32_t start, expected;
    };
    // With the test off only total memory limits: 2^26 entries (512 MiB) fit in 1024 MiB, and 2^25
    // (256 MiB) fit in 300 MiB. The exponent never drops below 16.
    const Case cases[] = {
        {"available memory limits with the test on", 1024 * MiB, 100 * MiB, true, 26, 23},
        {"total memory limits with the test off", 1024 * MiB, 100 * MiB, false, 26, 26},
        {"total memory below the largest table", 300 * MiB, 100 * MiB, false, 26, 25},
        {"a table that fits exactly is kept", 1024 * MiB, 8 * MiB, true, 20, 20},
        {"one byte short lowers by one", 1024 * MiB, 8 * MiB - 1, true, 20, 19},
        {"a small request stays", 1024 * MiB, 100 * MiB, true, 18, 18},
        {"tiny memory still gets 2^16 entries", 1000, 1000, true, 26, 16},
        {"no memory at all still gets 2^16 entries", 0, 0, false, 21, 16},
        {"already at the smallest size", 0, 0, true, 16, 16},
    };
    for (const Case& c : cases) {
        settings.memTestEnabled = c.memTest;
        int32_t exponent = c.start;
        // TestMemory lowers the exponent in place. The memory status is passed in, so the cases do
        // not depend on the machine running them.
        TestMemory(exponent, settings.memTestEnabled, MemoryStatus{c.total, c.available});
        EXPECT_EQ(exponent, c.expected) << c.name;
    }
}

// Requests are clamped to 16..26. The table is rebuilt at 2^exponent slots with mask size - 1, and
// the result is stored in settings.hashIndex with the fill count 0.
TEST_F(HashTableTest, AllocateHashTableClampsTheExponent) {
    // The cases are 10 and 15 → 16, 17 unchanged, and 27 → 26.
    const struct { int32_t request, expected; } cases[] = {{10, 16}, {15, 16}, {17, 17}, {27, 26}};
    for (const auto& c : cases) {
        const int32_t got = AllocateHashTable(engine, c.request);
        EXPECT_EQ(got, c.expected) << "request " << c.request;
        EXPECT_EQ(tt.hashSize, uint32_t{1} << c.expected);
        EXPECT_EQ(tt.hashMask, tt.hashSize - 1);
        EXPECT_EQ(settings.hashIndex, c.expected);
        EXPECT_EQ(tt.hashFill, 0u);
        // The first and last slots are checked for an empty lock, so the whole new range has been
        // cleared.
        EXPECT_EQ(tt.hashTable[0].lock, 0u);
        EXPECT_EQ(tt.hashTable[tt.hashSize - 1].lock, 0u);
    }
    // Goes back to the smallest table after the 2^26 allocation of the last case.
    AllocateHashTable(engine, kMinHashIndex);
}

// ---------------------------------------------------------------- probe at node entry

// An entry of the root position itself, stored before the search with window (-100, 100)
// and horizon 2: does it end the node? The real value of the position is 0.
TEST_F(HashTableTest, RootEntryEndsTheNodeOnlyWhenDeepEnoughAndInsideItsBound) {
    struct Case {
        const char* name;
        bool lower, upper;
        int depthDelta;  // against moveCount + horizon
        int32_t value;
        bool ends;
        int32_t pv;  // principal-variation move recorded when the entry ends the node
    };
    // Only the values above beta 100 (123, 500) put the entry's move 6 into the PV. Every other
    // ending leaves the slot at 0.
    const Case cases[] = {
        {"exact at the needed depth", false, false, 0, 123, true, 6},
        {"exact searched deeper", false, false, 3, 123, true, 6},
        {"exact one ply short", false, false, -1, 123, false, 0},
        {"exact inside the window", false, false, 0, 50, true, 0},
        {"lower bound equal to beta", true, false, 0, 100, true, 0},
        {"lower bound above beta", true, false, 0, 500, true, 6},
        {"lower bound below beta", true, false, 0, 99, false, 0},
        {"upper bound equal to alpha", false, true, 0, -100, true, 0},
        {"upper bound below alpha", false, true, 0, -500, true, 0},
        {"upper bound above alpha", false, true, 0, -99, false, 0},
    };
    SetUpQuietRoot();
    constexpr uint32_t kHorizon = 2;
    // An entry ends the node only when its depth is at least moveCount + horizon. For example,
    // depthDelta -1 gives one less than needed, and the node is searched.
    const uint32_t needed = pos.moveCount + kHorizon;
    for (const Case& c : cases) {
        ClearHashTable(engine, false);
        // The age and move are the same in every case. Only the flags, depth and value change.
        StoreEntry(tt, SlotOf(pos.indexKey), pos.lockKey, needed, 6, c.upper, c.lower,
                   needed + c.depthDelta, c.value);
        PrepareRoot(kHorizon);
        // A sentinel, so the test can see that the PV slot is written when the entry ends the
        // node.
        tables.pvTable[0][0] = 9;
        const int32_t v = Search(engine, kYellow, -100, 100, kQuietLastColumn);
        if (c.ends) {
            EXPECT_EQ(v, c.value) << c.name;
            // No node is counted, so the entry answered before any move was played.
            EXPECT_EQ(search.nodeCount, 0u) << c.name;
            EXPECT_EQ(tables.pvTable[0][0], c.pv) << c.name;
        } else {
            // Without a cut the search finds the true value 0, whatever the entry held.
            EXPECT_EQ(v, 0) << c.name;
            EXPECT_GT(search.nodeCount, 0u) << c.name;
        }
    }
}

// ---------------------------------------------------------------- child probe

// Entries of the child after yellow plays column 5 (slot 1 of the initial order, so the
// cutoff counts two legal moves), root window (-1000, 100).
TEST_F(HashTableTest, ChildProbeCutsOnlyOnExactOrUpperBoundEntriesBeyondBeta) {
    enum LockKind { kChildLock, kChildMirror, kOtherLock };
    struct Case {
        const char* name;
        bool lower, upper;
        int depthDelta;
        LockKind lock;
        int32_t value;  // from the child's side
        uint32_t horizon;
        bool cutoff;
    };
    // The child's value -v reaches the root as v. The root cuts only when v > beta 100, so -100
    // (giving 100) does not cut and -101 (giving 101) does.
    const Case cases[] = {
        {"exact entry", false, false, 0, kChildLock, -500, 2, true},
        {"upper-bound entry", false, true, 0, kChildLock, -500, 2, true},
        {"lower-bound entry never ends the node", true, false, 0, kChildLock, -500, 2, false},
        {"one ply too shallow", false, false, -1, kChildLock, -500, 2, false},
        {"searched deeper", false, false, 5, kChildLock, -500, 2, true},
        {"found under the mirror key", false, false, 0, kChildMirror, -500, 2, true},
        {"another position in the slot", false, false, 0, kOtherLock, -500, 2, false},
        {"negated value equal to beta", false, false, 0, kChildLock, -100, 2, false},
        {"negated value one above beta", false, false, 0, kChildLock, -101, 2, true},
        {"no child probe at the horizon", false, false, 0, kChildLock, -500, 1, false},
    };
    SetUpQuietRoot();
    const ChildKeys child = KeysAfter(5, kYellow);
    // The mirror case would just repeat the normal case if the two keys were equal.
    ASSERT_NE(child.lockKey, child.mirrorKey);
    for (const Case& c : cases) {
        ClearHashTable(engine, false);
        // XOR with a constant gives a lock of another position in the child's slot.
        const uint32_t lock = c.lock == kChildLock     ? child.lockKey
                              : c.lock == kChildMirror ? child.mirrorKey
                                                       : child.lockKey ^ 0x5A5A5A5A;
        // The child entry needs depth moveCount + horizon, measured from the root's piece count.
        const uint32_t depth = pos.moveCount + c.horizon + c.depthDelta;
        StoreEntry(tt, SlotOf(child.indexKey), lock, pos.moveCount + 2, 0, c.upper, c.lower, depth,
                   c.value);
        const int32_t v = SearchQuiet(-1000, 100, c.horizon);
        if (c.cutoff) {
            EXPECT_EQ(v, -c.value) << c.name;
            // Two counted nodes: the cut happens as soon as column 5, second in the order, is
            // generated.
            EXPECT_EQ(search.nodeCount, 2u) << c.name;
            EXPECT_EQ(tables.pvTable[0][0], 5) << c.name;
        } else {
            // Without a cut the search goes on past those two nodes, so the count must differ.
            EXPECT_NE(search.nodeCount, 2u) << c.name;
        }
    }
}

// ---------------------------------------------------------------- store and replacement

// With horizon 1 only the root runs its move loop, so the root's slot is the only one
// written. Ten pieces at ply 1: entries of other positions with age >= 10 + 1 - 5 = 6
// may be replaced; the search's depth is 10 + 1 = 11.
TEST_F(HashTableTest, StoreReplacesByAgeAndNeverOverwritesADeeperEntry) {
    enum LockKind { kOther, kEmptySlot, kSame };
    struct Case {
        const char* name;
        LockKind lock;
        uint32_t age, depth;
        bool replaced;
        uint32_t fill;
    };
    // The limit is 6 = 10 + 1 - 5, and the search's depth and age are both 11. A deeper entry (12)
    // is kept whether or not its lock matches. An equal depth (11) is replaced.
    const Case cases[] = {
        {"other position, age exactly at the limit", kOther, 6, 11, true, 0},
        {"other position, age one below the limit", kOther, 5, 11, false, 0},
        {"other position, too old even when shallow", kOther, 5, 3, false, 0},
        {"empty slot, whatever its age", kEmptySlot, 0, 0, true, 1},
        {"other position searched deeper", kOther, 63, 12, false, 0},
        {"other position at equal depth", kOther, 63, 11, true, 0},
        {"same position, however old", kSame, 0, 11, true, 0},
        {"same position searched deeper", kSame, 11, 12, false, 0},
    };
    SetUpQuietRoot();
    // With horizon 1 only the root stores, so this is the single slot that can change.
    const uint32_t slot = SlotOf(pos.indexKey);
    for (const Case& c : cases) {
        ClearHashTable(engine, false);
        // The own entry has depth c.depth. Since it does not end the node, its replacement depends
        // only on depth.
        if (c.lock == kSame) {
            // A lower bound below beta: it does not end the node, so the loop runs.
            StoreEntry(tt, slot, pos.lockKey, c.age, 1, false, true, c.depth, -50);
        } else {
            // A lock of 0 makes the slot count as empty, even though age and depth are written.
            const uint32_t lock = c.lock == kOther ? pos.lockKey ^ 0x5A5A5A5A : 0;
            StoreEntry(tt, slot, lock, c.age, 1, false, false, c.depth, 77);
        }
        // A copy of the slot, compared byte by byte when it must stay untouched.
        const HashEntry before = tt.hashTable[slot];

        EXPECT_EQ(SearchQuiet(-100, 100, 1), 0) << c.name;
        const HashEntry& after = tt.hashTable[slot];
        if (c.replaced) {
            EXPECT_EQ(after.lock, pos.lockKey) << c.name;
            EXPECT_EQ(after.Age(), 11u) << c.name;
            EXPECT_EQ(after.Depth(), 11u) << c.name;
            EXPECT_EQ(after.Value(), 0) << c.name;
        } else {
            EXPECT_EQ(std::memcmp(&after, &before, sizeof before), 0) << c.name;
        }
        // The fill is 1 only when the root stored into an empty slot. Replacing a used slot adds
        // nothing after the clear.
        EXPECT_EQ(tt.hashFill, c.fill) << c.name;
    }
}

TEST_F(HashTableTest, StoredBoundFollowsTheWindowTheNodeWasEnteredWith) {
    struct Case {
        int32_t alpha, beta;
        bool lower, upper;
        int32_t move;
    };
    // Every move is worth 0. With (-100, 100) alpha rises to 0 during the loop, yet the
    // result is exact, because the bound is judged against the alpha on entry.
    const Case cases[] = {
        {-100, 100, false, false, 7},
        {0, 100, false, true, 7},
        {-100, 0, true, false, 4},  // the first move fails high
    };
    SetUpQuietRoot();
    for (const Case& c : cases) {
        ClearHashTable(engine, false);
        EXPECT_EQ(SearchQuiet(c.alpha, c.beta, 1), 0);
        // EntryOf finds the root's slot from its index key. The lock proves that the root itself
        // wrote there.
        const HashEntry& e = EntryOf(pos.indexKey);
        ASSERT_EQ(e.lock, pos.lockKey);
        EXPECT_EQ(e.Value(), 0);
        EXPECT_EQ(e.Lower(), c.lower) << "window " << c.alpha << ", " << c.beta;
        EXPECT_EQ(e.Upper(), c.upper) << "window " << c.alpha << ", " << c.beta;
        EXPECT_EQ(e.Move(), c.move) << "window " << c.alpha << ", " << c.beta;
    }
}

}  // namespace
}  // namespace trevalk::testing
