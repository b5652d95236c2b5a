// The bench's fixed searches: positions from every stage of a game, each searched with
// Search to a fixed horizon (some in exact mode, with the evaluation off). With a table of
// 2^20 entries the node total is the same on every run and machine, a signature of the
// search. Used by trevalk-bench and by the window's measurements.
#pragma once

#include <cstdint>
#include <span>

#include "engine/engine.h"

namespace trevalk {

struct BenchPosition {
    const char* moves;
    uint32_t horizon;
    bool exact;  // evaluation off: only proven results count
};

std::span<const BenchPosition> BenchPositions();

struct BenchRun {
    int32_t value = 0;
    uint64_t nodes = 0;
    double cpuSeconds = 0;  // processor time of the calling thread
    double wallSeconds = 0;
};

// Searches one bench position in engine from a fresh start: the position set up, the
// random generator reset, the table cleared, the tables initialised. The table must
// exist. Returns false (nothing searched) for a position that cannot be set up.
bool RunBenchPosition(Engine& engine, const BenchPosition& position, BenchRun& run);

// Processor time of the calling thread, in seconds.
double ThreadCpuSeconds();

}  // namespace trevalk
