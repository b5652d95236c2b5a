// trevalk-bench: searches a fixed list of positions from every stage of a game to a
// fixed horizon and prints the value, the nodes and the time of each, then a last line
// "TOTAL NODES n NPS m". The node total depends only on the search itself, so it works
// as a signature: any change of search behaviour changes it.
//
// Usage: trevalk-bench [--hash EXPONENT]   (default 20; the signature assumes 20)
#include <chrono>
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
    {"", 12, false},
    {"4", 12, false},
    {"44", 12, false},
    {"13712", 13, false},
    {"3435257", 13, false},
    {"32164625", 14, false},
    {"57271713", 14, false},
    {"1155422444", 14, false},
    {"256613535637", 14, false},
    {"613542762746", 14, false},
    {"57637214131741", 14, false},
    {"6673377312746732", 16, false},
    {"22631275776731721667", 16, false},
    {"1727575555222572716342", 16, false},
    {"5554224333234511764415115", 16, false},
    {"341756577731526635547163374", 16, false},
    {"717363143443212232161127257737", 14, false},
    {"37342133236232526427711116166777", 12, false},
    {"3361746361174316152431577737444", 14, true},
    {"7654776675256624444643117711331235", 10, true},
    {"2252576253462244111563365343671351441", 8, true},
    {"717363143443212232161127257737", 14, true},
};

}  // namespace

int main(int argc, char** argv) {
    using namespace trevalk;
    int32_t exponent = 20;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--hash") == 0 && i + 1 < argc) {
            exponent = std::atoi(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: trevalk-bench [--hash EXPONENT]\n");
            return 2;
        }
    }
    ResetEngine();
    settings.bookEnabled = false;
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
        const auto start = std::chrono::steady_clock::now();
        const int32_t value = Search(colour, -1000, 1000, lastColumn);
        const auto stop = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(stop - start).count();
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
