// trevalk-bench: searches a fixed list of positions from every stage of a game to a
// fixed horizon and prints the value, the nodes and the time of each, then a last line
// "TOTAL NODES n NPS m" (nodes per second of processor time). The node total depends
// only on the search itself, so it works as a signature: any change of search behaviour
// changes it.
//
// Usage: trevalk-bench [--hash EXPONENT] [--pump]
//   --hash   table size exponent (default 20; the node signature assumes 20)
//   --pump   installs an event pump that does nothing, to measure what the hook costs
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "benchset.h"
#include "engine/engine.h"
#include "engine/hashtable.h"

namespace {

// The pump of --pump: does nothing, but is reached through the hook like a real one.
[[gnu::noinline]] void IdlePump(void*) {
    asm volatile("");
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trevalk;
    int32_t exponent = 20;
    bool installPump = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hash") == 0 && i + 1 < argc) {
            exponent = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--pump") == 0) {
            installPump = true;
        } else {
            std::fprintf(stderr, "usage: trevalk-bench [--hash EXPONENT] [--pump]\n");
            return 2;
        }
    }
    Engine engine;
    engine.settings.bookEnabled = false;
    if (installPump) engine.hooks.eventPump = IdlePump;
    AllocateHashTable(engine, exponent);

    uint64_t totalNodes = 0;
    double totalSeconds = 0;
    std::printf("%-44s %3s %6s %12s %9s\n", "position", "hor", "value", "nodes", "ms");
    for (const BenchPosition& bp : BenchPositions()) {
        BenchRun run;
        if (!RunBenchPosition(engine, bp, run)) {
            std::fprintf(stderr, "bad bench position %s\n", bp.moves);
            return 1;
        }
        totalNodes += run.nodes;
        totalSeconds += run.cpuSeconds;
        std::printf("%-44s %3u %6d %12llu %9.1f\n", bp.moves[0] ? bp.moves : "(empty)", bp.horizon,
                    run.value, static_cast<unsigned long long>(run.nodes), run.cpuSeconds * 1000.0);
    }
    const uint64_t nps = totalSeconds > 0 ? static_cast<uint64_t>(totalNodes / totalSeconds) : 0;
    std::printf("TOTAL NODES %llu NPS %llu\n", static_cast<unsigned long long>(totalNodes),
                static_cast<unsigned long long>(nps));
    return 0;
}
