// trevalk-make-database: builds the eight-piece database "book.4bk" from the UCI
// Connect-4 data set, searches for a key seed under which the database works, and turns
// database positions into move strings for a cross-check with an exact solver.
#include <algorithm>
#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "control/bookfiles.h"
#include "engine/board.h"
#include "engine/book.h"
#include "engine/keys.h"
#include "forced.h"
#include "positions.h"
#include "seed_check.h"

namespace {

using namespace trevalk;
using namespace trevalk::makedb;

constexpr const char* kUsage = R"(Usage:
  trevalk-make-database UCI_DATA OUTPUT
      Builds the eight-piece database from the UCI data file (connect-4.data) with the
      engine's key tables, checks it and writes it to OUTPUT (book.4bk).
  trevalk-make-database --forced UCI_DATA OUTPUT [THREADS]
      Solves the eight-piece positions the data file leaves out because yellow must
      block a red threat (THREADS threads, default one per core) and writes them in the
      same format to OUTPUT (proof.4bk), for the analysis's proofs only. Checks that the
      data file's positions and these, looked up together, each get their own result.
  trevalk-make-database --find-seed START COUNT UCI_DATA
      Tries the key seeds START, START+1, ... (at most COUNT of them) and stops at the
      first one under which the database works. START is a number (decimal or 0x...) or
      "engine" for the engine's current seed.
  trevalk-make-database --emit-moves N SEED UCI_DATA
      Prints N database positions picked at random (SEED selects them), one a line:
      a move string reaching the position, then its result for the first player
      (win, loss or draw). Feed the lines to trevalk-solver to cross-check them.
)";

// The database positions and the other eight-piece positions (up to mirror image).
struct PositionSet {
    std::vector<DatabaseLine> lines;
    std::vector<Pieces> others;
};

bool ParseNumber(const char* text, uint64_t& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 0);
    return end != text && *end == '\0';
}

bool ParseSeed(const char* text, uint64_t& seed) {
    if (std::string(text) == "engine") {
        seed = kKeySeed;
        return true;
    }
    return ParseNumber(text, seed);
}

// Reads the data file and enumerates the eight-piece positions it leaves out, reporting
// what it finds. Returns false when the file cannot be used.
bool LoadPositions(const std::string& path, PositionSet& set) {
    std::string error;
    if (!ReadUciFile(path, set.lines, error)) {
        std::fprintf(stderr, "trevalk-make-database: %s\n", error.c_str());
        return false;
    }
    size_t byResult[3] = {0, 0, 0};
    size_t symmetric = 0;
    std::vector<uint64_t> databaseCodes;
    databaseCodes.reserve(set.lines.size());
    for (const DatabaseLine& line : set.lines) {
        ++byResult[line.result];
        if (Code(line.pieces) == Code(Mirror(line.pieces))) ++symmetric;
        databaseCodes.push_back(CanonicalCode(line.pieces));
    }
    std::sort(databaseCodes.begin(), databaseCodes.end());
    const size_t repeated = static_cast<size_t>(
        databaseCodes.end() - std::unique(databaseCodes.begin(), databaseCodes.end()));
    databaseCodes.erase(databaseCodes.end() - static_cast<std::ptrdiff_t>(repeated),
                        databaseCodes.end());
    std::printf("Data file: %s\n", path.c_str());
    std::printf("  positions: %zu (win %zu, loss %zu, draw %zu), symmetric %zu\n", set.lines.size(),
                byResult[kWin], byResult[kLoss], byResult[kDraw], symmetric);
    if (repeated != 0) {
        std::fprintf(stderr, "trevalk-make-database: %zu positions appear twice (up to mirror)\n",
                     repeated);
        return false;
    }

    const std::vector<uint64_t> all = EnumerateEightPieceCodes();
    std::vector<uint64_t> otherCodes;
    std::set_difference(all.begin(), all.end(), databaseCodes.begin(), databaseCodes.end(),
                        std::back_inserter(otherCodes));
    const size_t unreachable = databaseCodes.size() - (all.size() - otherCodes.size());
    size_t yellowWins = 0, redThreats = 0, neither = 0;
    for (const uint64_t code : otherCodes) {
        const Pieces pieces = FromCode(code);
        set.others.push_back(pieces);
        if (HasPlayableWin(pieces, pieces.yellow))
            ++yellowWins;
        else if (HasPlayableWin(pieces, pieces.red))
            ++redThreats;
        else
            ++neither;
    }
    size_t forcedInDatabase = 0;
    for (const DatabaseLine& line : set.lines) {
        if (HasPlayableWin(line.pieces, line.pieces.yellow) ||
            HasPlayableWin(line.pieces, line.pieces.red))
            ++forcedInDatabase;
    }
    std::printf("Eight-piece positions reachable without four, up to mirror: %zu\n", all.size());
    std::printf("  in the data file: %zu, not in it: %zu\n", all.size() - otherCodes.size(),
                otherCodes.size());
    std::printf(
        "  of those not in it: yellow wins at once %zu, red threat to block %zu, "
        "neither %zu\n",
        yellowWins, redThreats, neither);
    if (unreachable != 0 || neither != 0 || forcedInDatabase != 0) {
        std::printf(
            "  warning: %zu data positions unreachable, %zu others unexplained, "
            "%zu data positions with a win or threat at once\n",
            unreachable, neither, forcedInDatabase);
    }
    return unreachable == 0;
}

void PrintCheck(const SeedCheck& check) {
    std::printf(
        "wrong results %zu, other positions matching %zu, exceptional keys %zu "
        "(harmless shadowed matches %zu)",
        check.wrongResults, check.otherMatches, check.exceptionalKeys, check.shadowedMatches);
}

// Puts the position on the engine's board through SetSquare.
void SetUpEngine(Engine& engine, const Pieces& pieces) {
    ClearBoard(engine.pos);
    for (int column = 0; column < kBoardColumns; ++column) {
        for (int height = 0; height < kBoardHeight; ++height) {
            const uint64_t bit = makedb::SquareBit(column, height);
            const int32_t colour = (pieces.yellow & bit) != 0 ? kYellow
                                   : (pieces.red & bit) != 0  ? kRed
                                                              : kEmpty;
            if (colour != kEmpty)
                SetSquare(engine.pos, ColourIndex(colour), column + 1, kRows - height, colour);
        }
    }
    InitSearchTables(engine);
}

bool ValueMatches(int32_t value, int result) {
    switch (result) {
        case kWin:
            return value >= 800 && value <= 900;
        case kLoss:
            return value >= -900 && value <= -800;
        default:
            return value == 0;
    }
}

int BuildDatabase(const std::string& dataPath, const std::string& outputPath) {
    PositionSet set;
    if (!LoadPositions(dataPath, set)) return 1;

    // The tool's keys must be the ones the engine builds move by move.
    Engine engine;
    size_t keyMismatches = 0;
    for (const DatabaseLine& line : set.lines) {
        const PositionKeys keys = KeysOf(line.pieces, keyTables);
        SetUpEngine(engine, line.pieces);
        if (keys.lock != engine.pos.lockKey || keys.mirror != engine.pos.mirrorKey) ++keyMismatches;
    }
    if (keyMismatches != 0) {
        std::fprintf(stderr,
                     "trevalk-make-database: %zu positions get other keys from the engine\n",
                     keyMismatches);
        return 1;
    }

    const SeedCheck check = CheckTables(keyTables, set.lines, set.others);
    std::printf("Key seed 0x%016" PRIX64 ": ", kKeySeed);
    PrintCheck(check);
    std::printf("\n");
    if (!check.Passes()) {
        std::fprintf(stderr,
                     "trevalk-make-database: the engine's key seed does not work with "
                     "this data; run --find-seed and set kKeySeed. Nothing written.\n");
        return 1;
    }

    const std::vector<uint32_t> words = DatabaseWords(set.lines, keyTables);
    std::vector<unsigned char> bytes;
    bytes.reserve(words.size() * 4);
    for (const uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(word >> shift));
    }
    {
        std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "trevalk-make-database: cannot write %s\n", outputPath.c_str());
            return 1;
        }
    }
    std::printf("Wrote %s: %zu words, %zu bytes\n", outputPath.c_str(), words.size(), bytes.size());

    // Read the file back through the engine's loader and look every position up.
    const DatabaseLoadResult loaded = LoadDatabaseFile(engine.bookData, outputPath);
    if (!loaded.loaded || loaded.words != words.size()) {
        std::fprintf(stderr, "trevalk-make-database: the engine does not load %s\n",
                     outputPath.c_str());
        return 1;
    }
    size_t wrong = 0;
    for (const DatabaseLine& line : set.lines) {
        for (const Pieces& pieces : {line.pieces, Mirror(line.pieces)}) {
            SetUpEngine(engine, pieces);
            if (!ValueMatches(DatabaseValue(engine), line.result)) ++wrong;
        }
    }
    for (const Pieces& pieces : set.others) {
        for (const Pieces& side : {pieces, Mirror(pieces)}) {
            SetUpEngine(engine, side);
            if (DatabaseValue(engine) != kNotInDatabase) ++wrong;
        }
    }
    std::printf(
        "Engine lookups: %zu database positions and %zu others, each also mirrored: "
        "%zu wrong\n",
        set.lines.size(), set.others.size(), wrong);
    return wrong == 0 ? 0 : 1;
}

bool WriteWords(const std::vector<uint32_t>& words, const std::string& outputPath) {
    std::vector<unsigned char> bytes;
    bytes.reserve(words.size() * 4);
    for (const uint32_t word : words) {
        for (int shift = 0; shift < 32; shift += 8)
            bytes.push_back(static_cast<unsigned char>(word >> shift));
    }
    // Written beside the target and renamed over it: a failed write leaves the old file.
    const std::string temporary = outputPath + ".new";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            std::fprintf(stderr, "trevalk-make-database: cannot write %s\n", temporary.c_str());
            std::remove(temporary.c_str());
            return false;
        }
    }
    if (std::rename(temporary.c_str(), outputPath.c_str()) != 0) {
        std::fprintf(stderr, "trevalk-make-database: cannot write %s\n", outputPath.c_str());
        std::remove(temporary.c_str());
        return false;
    }
    std::printf("Wrote %s: %zu words, %zu bytes\n", outputPath.c_str(), words.size(), bytes.size());
    return true;
}

int BuildForced(const std::string& dataPath, const std::string& outputPath, int threads) {
    PositionSet set;
    if (!LoadPositions(dataPath, set)) return 1;
    const std::vector<Pieces> forced = ForcedPositions(set.others);
    std::printf("Solving %zu positions where yellow must block, %d threads\n", forced.size(),
                threads);
    std::fflush(stdout);
    const auto start = std::chrono::steady_clock::now();
    const std::vector<DatabaseLine> solved = SolveForced(forced, threads);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    size_t byResult[3] = {0, 0, 0};
    for (const DatabaseLine& line : solved) ++byResult[line.result];
    std::printf("  solved in %.0f s: win %zu, loss %zu, draw %zu\n", seconds, byResult[kWin],
                byResult[kLoss], byResult[kDraw]);

    // Looked up together with the data file's positions, every position must read its own
    // result, and no position where yellow wins at once may find an entry.
    std::vector<DatabaseLine> together = set.lines;
    together.insert(together.end(), solved.begin(), solved.end());
    std::vector<Pieces> rest;
    for (const Pieces& pieces : set.others)
        if (HasPlayableWin(pieces, pieces.yellow)) rest.push_back(pieces);
    const SeedCheck check = CheckTables(keyTables, together, rest);
    std::printf("Together with the data file: ");
    PrintCheck(check);
    std::printf("\n");
    if (check.wrongResults != 0 || check.otherMatches != 0) {
        std::fprintf(stderr, "trevalk-make-database: the keys collide. Nothing written.\n");
        return 1;
    }
    return WriteWords(DatabaseWords(solved, keyTables), outputPath) ? 0 : 1;
}

int FindSeed(uint64_t start, uint64_t count, const std::string& dataPath) {
    PositionSet set;
    if (!LoadPositions(dataPath, set)) return 1;
    uint64_t tried = 0;
    uint64_t failedWrong = 0, failedOthers = 0, failedExceptional = 0;
    for (uint64_t seed = start; tried < count; ++seed) {
        ++tried;
        const SeedCheck check = CheckTables(MakeKeyTables(seed), set.lines, set.others);
        std::printf("seed 0x%016" PRIX64 ": %s: ", seed, check.Passes() ? "passes" : "rejected");
        PrintCheck(check);
        std::printf("\n");
        if (check.Passes()) {
            std::printf("Found seed 0x%016" PRIX64 " after %" PRIu64
                        " seeds tried "
                        "(start 0x%016" PRIX64 ")\n",
                        seed, tried, start);
            return 0;
        }
        failedWrong += check.wrongResults != 0;
        failedOthers += check.otherMatches != 0;
        failedExceptional += check.exceptionalKeys != 0;
    }
    std::printf("No seed passed among %" PRIu64 " tried (start 0x%016" PRIX64 ").\n", tried, start);
    std::printf("Seeds failing by: wrong results %" PRIu64 ", other positions matching %" PRIu64
                ", exceptional keys %" PRIu64 "\n",
                failedWrong, failedOthers, failedExceptional);
    return 1;
}

int EmitMoves(uint64_t count, uint64_t seed, const std::string& dataPath) {
    std::vector<DatabaseLine> lines;
    std::string error;
    if (!ReadUciFile(dataPath, lines, error)) {
        std::fprintf(stderr, "trevalk-make-database: %s\n", error.c_str());
        return 1;
    }
    // The first count entries of a partial shuffle: distinct lines in a fixed order for
    // a given seed.
    std::mt19937_64 random(seed);
    std::vector<size_t> order(lines.size());
    for (size_t i = 0; i < order.size(); ++i) order[i] = i;
    count = std::min<uint64_t>(count, order.size());
    for (size_t i = 0; i < count; ++i) {
        const size_t pick = i + static_cast<size_t>(random() % (order.size() - i));
        std::swap(order[i], order[pick]);
    }
    for (size_t i = 0; i < count; ++i) {
        const DatabaseLine& line = lines[order[i]];
        const std::string moves = MoveSequence(line.pieces);
        if (moves.empty()) {
            std::fprintf(stderr, "trevalk-make-database: line %d cannot be reached by legal play\n",
                         line.lineNumber);
            return 1;
        }
        std::printf("%s %s\n", moves.c_str(), ResultName(line.result));
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() == 1 && (args[0] == "--help" || args[0] == "-h")) {
        std::printf("%s", kUsage);
        return 0;
    }
    if (args.size() == 4 && args[0] == "--find-seed") {
        uint64_t start = 0, count = 0;
        if (ParseSeed(argv[2], start) && ParseNumber(argv[3], count))
            return FindSeed(start, count, args[3]);
    } else if (args.size() == 4 && args[0] == "--emit-moves") {
        uint64_t count = 0, seed = 0;
        if (ParseNumber(argv[2], count) && ParseNumber(argv[3], seed))
            return EmitMoves(count, seed, args[3]);
    } else if ((args.size() == 3 || args.size() == 4) && args[0] == "--forced") {
        uint64_t threads = std::max(1u, std::thread::hardware_concurrency());
        if (args.size() == 3 || (ParseNumber(argv[4], threads) && threads >= 1 && threads <= 256))
            return BuildForced(args[1], args[2], static_cast<int>(threads));
    } else if (args.size() == 2 && args[0].rfind("--", 0) != 0) {
        return BuildDatabase(args[0], args[1]);
    }
    std::fprintf(stderr, "%s", kUsage);
    return 2;
}
