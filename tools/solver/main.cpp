// trevalk-solver: reads move strings from standard input and prints their exact scores.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <thread>

#include "solver/database_key.h"
#include "solver/solver.h"

namespace {

using namespace trevalk::solver;

// Written to standard output by --help, and to standard error after an unknown option before exit
// code 2.
constexpr const char* kUsage =
    R"(Usage: trevalk-solver [--all] [--weak] [--database FILE] [--threads N] [--hash MB]
                      [--stats]

Reads positions from standard input, one a line: the columns played from the empty
board (digits 1 to 7, first player first); anything after the first blank is ignored,
and an empty line is the empty board. Prints one line per input line:

  MOVES SCORE

SCORE is for the side to move: 0 a draw, positive a win, negative a loss; its size is
22 minus the number of pieces the winner has played when it completes four.
A line that is not an unfinished game prints "MOVES invalid" (the reason goes to
standard error) and the solver goes on with the next line.

Options:
  --all            print "MOVES s1 s2 s3 s4 s5 s6 s7": the score of each column for the
                   side to move (a move that wins at once scores that win; -1000 for a
                   full column)
  --weak           print only the sign of each score (1, 0, -1); faster
  --database FILE  use an eight-piece database (sorted little-endian uint32 words: key of
                   the position XOR its result tag) to stop the search at 8 pieces.
                   Positions with at most 8 pieces (at most 7 with --all) then get signs
                   only, and their lines end with the word "weak": "MOVES 1 weak".
  --threads N      search each position on N threads that share the table; 0 (the
                   default) is one thread per processor core
  --hash MB        the table's size in MiB (default 64), kept from line to line
  --stats          after each line, write its time (wall clock and processor, of all
                   threads) and the number of positions searched to standard error, and a
                   summary at the end
  --help           print this help
  --version        print the version

Exit code: 0, or 2 for bad options, a table that cannot be allocated or a database
that cannot be used.
)";

// Processor time used by this program's threads, in seconds: unlike the wall clock, not
// inflated when other programs compete for the processor.
double CpuSeconds() {
    timespec now{};
    // CLOCK_PROCESS_CPUTIME_ID adds up the time of all the process's threads, so with several
    // search threads it can exceed the wall clock.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    // Defaults hold unless an option overrides them; a repeated option keeps its last value.
    LineOptions options;
    bool stats = false;
    std::string databasePath;
    int threads = 0;
    long long hashMiB = 64;
    // A whole number within [low, high] from the argument after option i.
    const auto number = [&](int& i, long long low, long long high, long long& value) {
        // Fails when the option is the last argument; otherwise i moves onto the value, so the
        // main loop skips it.
        if (i + 1 >= argc) return false;
        const std::string text = argv[++i];
        size_t used = 0;
        // stoll throws on text with no number or one out of range, and used lets trailing
        // characters be rejected: "8x" converts 1 of its 2 characters and fails.
        try {
            value = std::stoll(text, &used);
        } catch (const std::exception&) {
            return false;
        }
        return used == text.size() && value >= low && value <= high;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--help" || argument == "-h") {
            std::cout << kUsage;
            return 0;
        } else if (argument == "--version") {
            std::cout << "trevalk-solver " TREVALK_VERSION "\n";
            return 0;
        } else if (argument == "--all") {
            options.all = true;
        } else if (argument == "--weak") {
            options.weak = true;
        } else if (argument == "--stats") {
            stats = true;
        } else if (argument == "--database" && i + 1 < argc) {
            databasePath = argv[++i];
        } else if (argument == "--threads" || argument == "--hash") {
            long long value = 0;
            const bool threadOption = argument == "--threads";
            // Threads take 0 to 1024, where 0 means one per core; the table takes 1 to 1048576
            // MiB.
            if (!number(i, threadOption ? 0 : 1, threadOption ? 1024 : (1LL << 20), value)) {
                std::cerr << "trevalk-solver: " << argument << " needs "
                          << (threadOption ? "a number of threads from 0 to 1024"
                                           : "a size in MiB from 1 to 1048576")
                          << "\n";
                return 2;
            }
            if (threadOption) {
                threads = static_cast<int>(value);
            } else {
                hashMiB = value;
            }
        } else {
            std::cerr << "trevalk-solver: unknown or incomplete option " << argument << "\n"
                      << kUsage;
            return 2;
        }
    }

    // hardware_concurrency may report 0 when the count is unknown; max keeps at least one thread.
    if (threads == 0) threads = static_cast<int>(std::max(1U, std::thread::hardware_concurrency()));
    // An optional lets construction sit inside the try while the solver lives on after it.
    // Example: --hash 64 asks for 64 << 20 = 67108864 bytes.
    std::optional<Solver> made;
    try {
        made.emplace(Solver::WithTableBytes(static_cast<size_t>(hashMiB) << 20));
    } catch (const std::bad_alloc&) {
        std::cerr << "trevalk-solver: cannot allocate a table of " << hashMiB << " MiB\n";
        return 2;
    }
    Solver& solver = *made;
    solver.SetThreads(threads);
    // Declared outside the if, so a loaded table stays alive through the whole input loop.
    EightPieceTable table;
    if (!databasePath.empty()) {
        // Checked before the file is read, so missing keys fail without loading anything.
        if (!EightPieceKeysAvailable()) {
            std::cerr << "trevalk-solver: database keys not available\n";
            return 2;
        }
        std::string error;
        if (!table.Load(databasePath, error)) {
            std::cerr << "trevalk-solver: " << error << "\n";
            return 2;
        }
        solver.SetEightPieceOracle(MakeEightPieceOracle(table));
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration totalTime{};
    double totalCpuSeconds = 0;
    uint64_t lineCount = 0;
    std::string line;
    while (std::getline(std::cin, line)) {
        ++lineCount;
        // NodeCount keeps growing across lines; the figure for one line is the difference from
        // this value.
        const uint64_t nodesBefore = solver.NodeCount();
        // The processor clock is a system call: keep it out of the wall-clock measure.
        const double cpuStart = CpuSeconds();
        const Clock::time_point start = Clock::now();
        const LineOutcome outcome = SolveLine(solver, line, options);
        const Clock::duration elapsed = Clock::now() - start;
        const double cpuSeconds = CpuSeconds() - cpuStart;
        totalTime += elapsed;
        totalCpuSeconds += cpuSeconds;
        // endl flushes, so a program that feeds lines one at a time gets each answer before it
        // sends the next.
        std::cout << outcome.output << std::endl;
        // An invalid line still prints its output and the loop goes on; the exit code stays 0.
        if (!outcome.error.empty()) {
            std::cerr << "trevalk-solver: line " << lineCount << ": " << outcome.error << "\n";
        }
        if (stats) {
            std::fprintf(stderr, "stats: %s | %.1f us, %.1f us processor, %llu positions\n",
                         outcome.output.c_str(),
                         std::chrono::duration<double, std::micro>(elapsed).count(),
                         cpuSeconds * 1e6,
                         static_cast<unsigned long long>(solver.NodeCount() - nodesBefore));
        }
    }
    // lineCount > 0 keeps the per-line means from dividing by zero, as the processor-time test
    // does for the rate.
    if (stats && lineCount > 0) {
        const double seconds = std::chrono::duration<double>(totalTime).count();
        const double lines = static_cast<double>(lineCount);
        // The total over all lines, since the counter is never reset.
        const double nodes = static_cast<double>(solver.NodeCount());
        std::fprintf(stderr,
                     "stats: %llu lines, %.3f s (%.3f s processor), mean %.3f us a line "
                     "(%.3f us processor), %.0f positions, %.0f positions/s (processor)\n",
                     static_cast<unsigned long long>(lineCount), seconds, totalCpuSeconds,
                     seconds * 1e6 / lines, totalCpuSeconds * 1e6 / lines, nodes,
                     totalCpuSeconds > 0 ? nodes / totalCpuSeconds : 0.0);
    }
    return 0;
}
