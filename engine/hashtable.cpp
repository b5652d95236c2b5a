#include "hashtable.h"

#include <sys/sysinfo.h>

#include <fstream>
#include <new>
#include <string>

namespace trevalk {

TranspositionTable tt;

void StoreEntry(uint32_t slot, uint32_t lock, uint32_t age, int32_t move, bool upper, bool lower,
                uint32_t depth, int32_t value) {
    const uint32_t magnitude = static_cast<uint32_t>(value < 0 ? -value : value) & 0x3FF;
    const uint32_t clampedAge = age > 63 ? 63 : age;
    const uint32_t clampedDepth = depth > 63 ? 63 : depth;
    HashEntry& e = tt.hashTable[slot];
    e.lock = lock;
    e.magnitudeAge = static_cast<uint16_t>(magnitude | (clampedAge << 10));
    e.moveSign = static_cast<uint8_t>((move & 0x7F) | (value < 0 ? 0x80 : 0));
    e.depthFlags =
        static_cast<uint8_t>(clampedDepth | (lower ? 0x40 : 0) | (upper ? 0x80 : 0));
}

void ClearHashTable(bool showTexts) {
    if (showTexts) ShowStatus("_delhash");
    RunEventPump();
    for (uint32_t i = 0; i < tt.hashSize; ++i) {
        HashEntry& e = tt.hashTable[i];
        e.lock = 0;
        e.magnitudeAge = 0xFC04;  // magnitude 4, age 63
        e.moveSign = 0;
        e.depthFlags = 0;
    }
    if (showTexts) ShowStatus("_hashdel");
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
    while (meminfo >> name >> kilobytes) {
        std::getline(meminfo, unit);
        if (name == "MemTotal:") status.totalBytes = kilobytes * 1024;
        if (name == "MemAvailable:") status.availableBytes = kilobytes * 1024;
    }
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

void TestMemory(int32_t& exponent, const MemoryStatus& memory) {
    const uint64_t limit = settings.memTestEnabled ? memory.availableBytes : memory.totalBytes;
    while (exponent > kMinHashIndex && (uint64_t{1} << exponent) * sizeof(HashEntry) > limit)
        --exponent;
    if (exponent < kMinHashIndex) exponent = kMinHashIndex;
}

void TestMemory(int32_t& exponent) { TestMemory(exponent, QueryMemoryStatus()); }

void ReleaseHashTable() {
    delete[] tt.hashTable;
    tt.hashTable = nullptr;
    tt.hashSize = 0;
    tt.hashMask = 0;
    tt.hashFill = 0;
}

int32_t AllocateHashTable(int32_t exponent) {
    ReleaseHashTable();
    if (exponent < kMinHashIndex) exponent = kMinHashIndex;
    if (exponent > kMaxHashIndex) exponent = kMaxHashIndex;
    for (;; --exponent) {
        const uint32_t size = uint32_t{1} << exponent;
        tt.hashTable = new (std::nothrow) HashEntry[size];
        if (tt.hashTable != nullptr) {
            tt.hashSize = size;
            tt.hashMask = size - 1;
            break;
        }
        if (exponent == kMinHashIndex) throw std::bad_alloc();
    }
    settings.hashIndex = exponent;
    ClearHashTable(false);
    return exponent;
}

}  // namespace trevalk
