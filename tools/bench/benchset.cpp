/*
 * Keeps the bench's fixed positions, each with a horizon and an exact flag, and runs them one at a
 * time. RunBenchPosition sets up the moves, resets the random generator, and clears the hash
 * table, the search tables and the PV. It then calls Search with the full -1000..1000 window,
 * timing both the thread's processor time and wall time. For exact positions it turns the
 * evaluation off, and it turns it back on afterwards so that runs can follow one another on the
 * same engine.
 */
#include "benchset.h"

#include <time.h>

#include <chrono>
#include <cstring>

#include "engine/board.h"
#include "engine/hashtable.h"
#include "engine/search.h"

namespace trevalk {
namespace {

// Openings, middle games and endings; the last group is searched in exact mode.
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

}  // namespace

// The span covers the whole array, so callers see every entry in list order.
std::span<const BenchPosition> BenchPositions() {
    return kPositions;
}

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    // Seconds and nanoseconds are combined into one double; for example, 2 s and 500000000 ns give
    // 2.5.
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

bool RunBenchPosition(Engine& engine, const BenchPosition& bp, BenchRun& run) {
    ComputationFlags& flags = engine.flags;
    SearchState& search = engine.search;
    if (!SetupPosition(engine.pos, bp.moves)) return false;
    engine.random.Reset();
    ClearHashTable(engine, false);
    InitSearchTables(engine);
    ClearPv(engine.tables);
    flags.evalDisabled = bp.exact;
    flags.abortSearch = false;
    const size_t length = std::strlen(bp.moves);
    // The last digit of the move string goes to Search as its final argument, and an empty string
    // gives 4. For "4453" it is 3.
    const int32_t lastColumn = length > 0 ? bp.moves[length - 1] - '0' : 4;
    search.ply = 0;
    search.horizon = bp.horizon;
    search.iterationDepth = bp.horizon;
    search.nodeCount = 0;
    search.maxPly = 0;
    const auto wallStart = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    run.value = Search(engine, engine.pos.yellowToMove ? kYellow : kRed, -1000, 1000, lastColumn);
    run.cpuSeconds = ThreadCpuSeconds() - cpuStart;
    run.wallSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    run.nodes = search.nodeCount;
    flags.evalDisabled = false;
    return true;
}

}  // namespace trevalk
