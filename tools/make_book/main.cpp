// trevalk-make-book: builds the opening book "book.sbk" with the reference solver.
//
// The book holds positions with yellow to move, reachable from the empty board when
// yellow plays book moves and red plays any move, each with one column that wins for
// yellow (proven by the solver):
//  - below A pieces (--all-replies, default 8) every red move is followed and yellow's
//    move is the first winning column from the centre outwards (below eight pieces a
//    perfect opponent has no better choice: all its moves lose; the results there come
//    from the eight-piece database);
//  - from A pieces on, yellow plays the winning column of best exact score (the
//    quickest win) and only red's replies of best exact score are followed: the moves a
//    perfect opponent makes. Against weaker replies the engine's own search takes over.
// Mirror images are stored once (the engine also looks positions up by their mirrorKey).
//
// Usage: trevalk-make-book --database book.4bk --depth D [--all-replies A] --output book.sbk
//   D: the largest number of pieces of a book position (even).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <fstream>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/board.h"
#include "solver/database_key.h"
#include "solver/solver.h"

namespace {

using namespace trevalk;

constexpr int kCentreOrder[7] = {4, 3, 5, 2, 6, 1, 7};

struct Record {
    int pieces;
    int column;
    uint32_t key;
    std::string moves;
};

void WriteLittleEndian32(std::ofstream& out, uint32_t v) {
    const char bytes[4] = {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF),
                           static_cast<char>((v >> 16) & 0xFF), static_cast<char>(v >> 24)};
    out.write(bytes, 4);
}

}  // namespace

int main(int argc, char** argv) {
    std::string databasePath;
    std::string outputPath = "book.sbk";
    int depth = 8;
    int allRepliesBelow = 8;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--database") == 0 && i + 1 < argc)
            databasePath = argv[++i];
        else if (std::strcmp(argv[i], "--depth") == 0 && i + 1 < argc)
            depth = std::atoi(argv[++i]);
        else if (std::strcmp(argv[i], "--output") == 0 && i + 1 < argc)
            outputPath = argv[++i];
        else if (std::strcmp(argv[i], "--all-replies") == 0 && i + 1 < argc)
            allRepliesBelow = std::atoi(argv[++i]);
        else {
            std::fprintf(stderr,
                         "usage: trevalk-make-book --database book.4bk --depth D [--all-replies A] "
                         "--output FILE\n");
            return 2;
        }
    }
    if (depth < 0 || depth > 40 || depth % 2 != 0) {
        std::fprintf(stderr, "trevalk-make-book: the depth must be even, 0..40\n");
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();

    solver::EightPieceTable table;
    std::string error;
    if (!table.Load(databasePath, error)) {
        std::fprintf(stderr, "trevalk-make-book: %s\n", error.c_str());
        return 2;
    }
    solver::Solver solver(24);
    solver.SetEightPieceOracle(solver::MakeEightPieceOracle(table));

    Position pos{};
    std::vector<Record> records;
    std::set<std::pair<uint32_t, uint32_t>> seen;  // (lockKey, mirrorKey) of both images
    std::deque<std::string> queue{""};
    while (!queue.empty()) {
        const std::string moves = queue.front();
        queue.pop_front();
        SetupPosition(pos, moves.c_str());
        if (!seen.insert({pos.lockKey, pos.mirrorKey}).second) continue;
        seen.insert({pos.mirrorKey, pos.lockKey});
        const uint32_t key = pos.lockKey;
        const int pieces = static_cast<int>(moves.size());

        const auto parsed = solver::ParseMoves(moves);
        if (!parsed.position) continue;
        const solver::Position position = *parsed.position;
        const bool early = pieces < allRepliesBelow;
        int column = 0;
        if (early) {
            // The first winning column from the centre outwards.
            for (int c : kCentreOrder) {
                if (!position.CanPlay(c - 1)) continue;
                solver::Position child = position;
                child.Play(c - 1);
                if (position.IsWinningMove(c - 1) || solver.Solve(child, true) < 0) {
                    column = c;
                    break;
                }
            }
        } else {
            const auto scores = solver.AnalyzeMoves(position);
            for (int c : kCentreOrder) {
                if (scores[c - 1] <= 0 || scores[c - 1] == solver::kFullColumnScore) continue;
                if (column == 0 || scores[c - 1] > scores[column - 1]) column = c;
            }
        }
        if (column == 0) {
            std::fprintf(stderr, "trevalk-make-book: no winning move in %s\n", moves.c_str());
            return 1;
        }
        records.push_back({pieces, column, key, moves});

        solver::Position afterYellow = position;
        if (afterYellow.IsWinningMove(column - 1) || pieces + 2 > depth) continue;
        afterYellow.Play(column - 1);
        const std::string yellowMoves = moves + static_cast<char>('0' + column);
        // Red's replies: every move below eight pieces, the best ones from there on.
        std::array<int, 7> replies{};
        const bool allReplies = pieces + 1 < allRepliesBelow;
        if (!allReplies) replies = solver.AnalyzeMoves(afterYellow);
        int best = solver::kFullColumnScore;
        for (int r : replies) best = std::max(best, r);
        for (int c = 0; c < 7; ++c) {
            if (!afterYellow.CanPlay(c)) continue;
            if (!allReplies && replies[c] != best) continue;
            if (afterYellow.IsWinningMove(c)) continue;  // cannot happen while yellow wins
            queue.push_back(yellowMoves + static_cast<char>('1' + c));
        }
        if (records.size() % 100 == 0)
            std::fprintf(stderr, "%zu records, at %d pieces\n", records.size(), pieces);
    }

    std::stable_sort(records.begin(), records.end(),
                     [](const Record& a, const Record& b) { return a.pieces < b.pieces; });
    std::ofstream out(outputPath, std::ios::binary | std::ios::trunc);
    for (const Record& record : records) {
        out.put(static_cast<char>(record.pieces + 1));
        WriteLittleEndian32(out, static_cast<uint32_t>(record.column));
        WriteLittleEndian32(out, record.key);
    }
    out.close();
    if (!out) {
        std::fprintf(stderr, "trevalk-make-book: cannot write %s\n", outputPath.c_str());
        return 1;
    }
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("depth %d: %zu records, %zu bytes, %.0f s\n", depth, records.size(),
                records.size() * 9, seconds);
    return 0;
}
