// trevalk-bench: searches a fixed list of positions from every stage of a game to a
// fixed horizon and prints the value, the nodes and the time of each, then a last line
// "TOTAL NODES n NPS m" (nodes per second of processor time). The node total depends
// only on the search itself, so it works as a signature: any change of search behaviour
// changes it.
//
// Usage: trevalk-bench [--hash EXPONENT] [--pump]
//   --hash   table size exponent (default 20; the node signature assumes 20)
//   --pump   installs an event pump that does nothing, to measure what the hook costs
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "board.h"
#include "hashtable.h"
#include "random.h"
#include "search.h"

namespace {

struct BenchPosition {
    const char* moves;
    uint32_t horizon;
    bool exact;  // evaluation off: only proven results count
};

// Openings, middle games and endings; the last group is searched to the end in exact mode.
constexpr BenchPosition kPositions[] = {
    {"", 14, false},
    {"4", 14, false},
    {"44", 14, false},
    {"4453", 14, false},
    {"13712", 14, false},
    {"3435257", 14, false},
    {"32164625", 15, false},
    {"57271713", 15, false},
    {"1155422444", 16, false},
    {"256613535637", 16, false},
    {"613542762746", 16, false},
    {"57637214131741", 16, false},
    {"6673377312746732", 18, false},
    {"2421341542742747", 18, false},
    {"233237242265727", 18, false},
    {"221344124762347674", 18, false},
    {"1566537516356522275231", 18, false},
    {"42333723621421751517", 20, false},
    {"6242432155656447531617622", 17, false},
    {"52677675164321472411331752454", 13, false},
    {"6213724444421524673215767767233", 11, false},
    {"2421341542742747", 16, true},
    {"42333723621421751517", 18, true},
    {"6242432155656447531617622", 17, true},
    {"66625556165431672225775122", 16, true},
    {"52677675164321472411331752454", 13, true},
    {"47715713331437527153255735112", 13, true},
};

// Processor time of this thread: unlike the wall clock it does not count the time other
// programs on the machine take, so the speed figure stays comparable on a busy machine.
double CpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The pump of --pump: does nothing, but is reached through the hook like a real one.
[[gnu::noinline]] void IdlePump() { asm volatile(""); }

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
    ResetEngine();
    settings.bookEnabled = false;
    if (installPump) hooks.eventPump = IdlePump;
    AllocateHashTable(exponent);

    uint64_t totalNodes = 0;
    double totalSeconds = 0;
    std::printf("%-44s %3s %6s %12s %9s\n", "position", "hor", "value", "nodes", "ms");
    for (const BenchPosition& bp : kPositions) {
        if (!SetupPosition(bp.moves)) {
            std::fprintf(stderr, "bad bench position %s\n", bp.moves);
            return 1;
        }
        ResetRandom();
        ClearHashTable(false);
        InitSearchTables();
        ClearPv();
        flags.evalDisabled = bp.exact;
        const size_t length = std::strlen(bp.moves);
        const int32_t lastColumn = length > 0 ? bp.moves[length - 1] - '0' : 4;
        const int32_t colour = pos.yellowToMove ? kYellow : kRed;
        search.ply = 0;
        search.horizon = bp.horizon;
        search.iterationDepth = bp.horizon;
        search.nodeCount = 0;
        search.maxPly = 0;
        const double start = CpuSeconds();
        const int32_t value = Search(colour, -1000, 1000, lastColumn);
        const double seconds = CpuSeconds() - start;
        totalNodes += search.nodeCount;
        totalSeconds += seconds;
        std::printf("%-44s %3u %6d %12llu %9.1f\n", bp.moves[0] ? bp.moves : "(empty)",
                    bp.horizon, value, static_cast<unsigned long long>(search.nodeCount),
                    seconds * 1000.0);
    }
    flags.evalDisabled = false;
    ReleaseHashTable();
    const uint64_t nps = totalSeconds > 0 ? static_cast<uint64_t>(totalNodes / totalSeconds) : 0;
    std::printf("TOTAL NODES %llu NPS %llu\n", static_cast<unsigned long long>(totalNodes),
                static_cast<unsigned long long>(nps));
    return 0;
}
