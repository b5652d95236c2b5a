#include "engine/search.h"

#include <bit>
#include <cstdlib>

#include "engine/board.h"
#include "engine/book.h"
#include "engine/evaluate.h"
#include "engine/hashtable.h"

namespace trevalk {
namespace {

// Keeps search.ply raised while a node runs and lowers it on every return.
struct PlyGuard {
    explicit PlyGuard(SearchState& search) : search_(search) { ++search_.ply; }
    ~PlyGuard() { --search_.ply; }
    PlyGuard(const PlyGuard&) = delete;
    PlyGuard& operator=(const PlyGuard&) = delete;

  private:
    SearchState& search_;
};

// The first slot at ply p whose column lets colour complete four now, or -1.
int OwnWinningSlot(const Engine& engine, int32_t colour, uint32_t p) {
    const Position& pos = engine.pos;
    const SearchTables& tables = engine.tables;
    for (int i = 0; i < 7; ++i) {
        const int32_t c = tables.moveOrder[i][p] + 1;
        const int32_t r = pos.freeRow[c];
        if (r != 0 && WinsAt(pos, c, r, colour)) return i;
    }
    return -1;
}

}  // namespace

void SortRootList(SearchTables& tables, uint32_t ply, int32_t count) {
    auto& order = tables.moveOrder;
    auto& score = tables.orderScore;
    bool swapped = true;
    while (swapped) {
        swapped = false;
        for (int32_t i = 1; i < count; ++i) {
            if (score[i - 1][ply] < score[i][ply]) {
                std::swap(order[i - 1][ply], order[i][ply]);
                std::swap(score[i - 1][ply], score[i][ply]);
                swapped = true;
            }
        }
    }
}

int32_t QuiesceThreats(Engine& engine, int32_t colour, int32_t lastColumn) {
    Position& pos = engine.pos;
    SearchState& search = engine.search;
    PlyGuard guard(search);
    const uint32_t p = search.ply;
    if (p > search.maxPly) search.maxPly = p;
    auto& freeRow = pos.freeRow;

    const int32_t top = freeRow[lastColumn];
    if (top != 0 && WinsAt(pos, lastColumn, top, colour)) return 1000 - static_cast<int32_t>(p);

    // The opponent's winning squares that can be played now.
    const uint64_t occupied = pos.pieces[0] | pos.pieces[1];
    const uint64_t playable = (occupied + kBottomRow) & kBoardMask;
    const uint64_t threats = WinSquares(pos.pieces[ColourIndex(-colour)]) & playable;
    if (threats == 0) return Evaluate(engine) * colour;
    if ((threats & (threats - 1)) != 0) return static_cast<int32_t>(p) - 999;
    const int32_t forced = std::countr_zero(threats) / 7 + 1;

    ++search.nodeCount;
    Play(pos, forced, colour);
    const int32_t v = -QuiesceThreats(engine, -colour, forced);
    Undo(pos, forced, colour);
    return v;
}

int32_t Search(Engine& engine, int32_t colour, int32_t alpha, int32_t beta, int32_t lastColumn) {
    Position& pos = engine.pos;
    SearchTables& tables = engine.tables;
    SearchState& search = engine.search;
    const ComputationFlags& flags = engine.flags;
    const EngineSettings& settings = engine.settings;
    TranspositionTable& tt = engine.tt;
    PlyGuard guard(search);
    const uint32_t p = search.ply;
    const int32_t pSigned = static_cast<int32_t>(p);
    const uint32_t moveCount = pos.moveCount;
    auto& freeRow = pos.freeRow;

    if (moveCount + p > 42 || flags.abortSearch) return 0;

    // Eight pieces: the database knows the value. A position it does not hold is
    // searched like any other.
    if (moveCount + p == 9 && settings.bookEnabled) {
        const int32_t value = DatabaseValue(engine);
        if (value != kNotInDatabase) return value * colour;
    }

    const uint32_t h = search.horizon;
    const bool pvFlag = p < h;
    const int32_t alphaOnEntry = alpha;

    // Probe the node's own entry.
    const uint32_t slot = pos.indexKey & tt.hashMask;
    const HashEntry stored = tt.hashTable[slot];
    int32_t hashMove = 4;
    if (stored.lock == pos.lockKey) {
        hashMove = stored.Move();
        const int32_t value = stored.Value();
        const bool unusable = stored.Depth() < moveCount + h || (stored.Lower() && value < beta) ||
                              (stored.Upper() && value > alpha);
        if (!unusable) {
            if (pvFlag) UpdatePv(tables, hashMove != 0 && value > beta ? hashMove : 0, p);
            return value;
        }
    }

    if (p > h) {
        --search.ply;
        const int32_t v = QuiesceThreats(engine, colour, lastColumn);
        ++search.ply;
        return v;
    }

    // The side to move completes four on top of the last move (anywhere, where the
    // position was not followed from the start of the search).
    const bool fullScan = p == search.fullScanPly;
    if (fullScan) {
        if (const int32_t win = OwnWinningSlot(engine, colour, p); win >= 0) {
            const int32_t c = tables.moveOrder[win][p] + 1;
            ++search.nodeCount;
            if (pvFlag) UpdatePv(tables, c, p);
            if (p == 1) {
                // Root searched by Search itself: the winning move leads the root list.
                tables.orderScore[win][1] = 1000 - pSigned;
                SortRootList(tables, 1, 7);
            }
            return 1000 - pSigned;
        }
    } else {
        const int32_t top = freeRow[lastColumn];
        if (top != 0 && WinsAt(pos, lastColumn, top, colour)) {
            ++search.nodeCount;
            if (pvFlag) UpdatePv(tables, lastColumn, p);
            return 1000 - pSigned;
        }
    }

    const int ci = ColourIndex(colour);
    const bool symmetric = pos.lockKey == pos.mirrorKey && p < 12;
    int32_t forced = 0;
    uint32_t legal = 0;
    const int32_t lastRow = freeRow[lastColumn] + 1;
    int hashSlot = 0;
    int killerSlot = 0;
    const int32_t killerColumn = tables.killerColumn[p];
    const int32_t killerRow = tables.killerRow[p];
    const uint32_t neededDepth = moveCount + h;

    // The children's table slots, fetched ahead: the child probe below reads them, and
    // at the last full-width ply the leaves' own probes do. While they arrive, find the
    // playable squares where the opponent would complete four, in line with the last
    // move (everywhere in a position the search has not followed).
    const HashEntry* childEntry[7];
    bool opponentWins[7];
    const uint64_t opponentSquares = WinSquares(pos.pieces[ColourIndex(-colour)]);
    for (int i = 0; i < 7; ++i) {
        const int32_t c = tables.moveOrder[i][p] + 1;
        const int32_t r = freeRow[c];
        opponentWins[i] = false;
        if (r == 0) continue;
        childEntry[i] = &tt.hashTable[(pos.indexKey ^ indexRandom[ci][c - 1][r - 1]) & tt.hashMask];
        __builtin_prefetch(childEntry[i]);
        const int32_t dc = c - lastColumn;
        const int32_t adc = dc < 0 ? -dc : dc;
        const int32_t dr = lastRow - r;
        const bool inLine = adc <= 3 && (r == lastRow || dc == 0 || (dr < 0 ? -dr : dr) == adc);
        opponentWins[i] = (inLine || fullScan) && (opponentSquares & SquareBit(c, r)) != 0;
    }

    // Threat scan, with the child probe before any child is searched.
    for (int i = 0; i < 7; ++i) {
        const int32_t c = tables.moveOrder[i][p] + 1;
        const int32_t r = freeRow[c];
        if (r != 0) {
            ++legal;
            if (pvFlag) {
                // Only an exact value or an upper bound of the child proves that this
                // move reaches at least the negated value; a lower bound does not.
                const HashEntry child = *childEntry[i];
                const uint32_t childLock = pos.lockKey ^ lockRandom[ci][c - 1][r - 1];
                const uint32_t childMirror = pos.mirrorKey ^ lockRandom[ci][7 - c][r - 1];
                if (child.lock != 0 && (child.lock == childLock || child.lock == childMirror) &&
                    !child.Lower() && child.Depth() >= neededDepth && -child.Value() > beta) {
                    search.nodeCount += legal;
                    UpdatePv(tables, c, p);
                    if (p == 1) {
                        // Root searched by Search itself: the move leads the root list.
                        tables.orderScore[i][1] = -child.Value();
                        SortRootList(tables, 1, 7);
                    }
                    return -child.Value();
                }
            }
            if (opponentWins[i]) {
                if (forced != 0) {
                    search.nodeCount += legal;
                    return pSigned - 999;
                }
                forced = c;
            }
        }
        if (c == hashMove)
            hashSlot = i;
        else if (c == killerColumn && freeRow[c] == killerRow)
            killerSlot = i;
    }

    int32_t best = -1020;
    int32_t bestColumn = tables.moveOrder[0][p] + 1;

    // Opening book, at nodes with yellow to move and an even number of pieces.
    if (settings.bookEnabled && pos.yellowToMove && moveCount < 16 && p < 7 &&
        ((moveCount + p) & 1) == 1) {
        const BookHit hit = BookMove(engine, moveCount + p - 1);
        if (hit.found) {
            best = hit.value;
            bestColumn = hit.column;
            forced = hit.column;
        }
    }

    engine.hooks.RunEventPump();

    bool extended = false;
    if (forced != 0 && h - static_cast<uint32_t>(settings.selectivity) < search.iterationDepth) {
        ++search.horizon;
        extended = true;
    }

    // Slots in search order: the hash move, the killer, then the rest; a forced move
    // alone when there is one.
    int order[7];
    int count = 0;
    if (forced != 0) {
        for (int i = 0; i < 7; ++i)
            if (tables.moveOrder[i][p] + 1 == forced) order[count++] = i;
    } else {
        order[count++] = hashSlot;
        if (killerSlot != hashSlot) order[count++] = killerSlot;
        for (int i = 0; i < 7; ++i)
            if (i != hashSlot && i != killerSlot) order[count++] = i;
    }
    int32_t columns[7];
    for (int k = 0; k < count; ++k) columns[k] = tables.moveOrder[order[k]][p] + 1;

    for (int k = 0; k < count; ++k) {
        const int i = order[k];
        const int32_t c = columns[k];
        const int32_t r = freeRow[c];
        if (r == 0 || (symmetric && c > 4)) continue;
        ++search.nodeCount;
        Play(pos, c, colour);
        const int32_t v = -Search(engine, -colour, -beta, -alpha, c);
        Undo(pos, c, colour);
        if (p == 1) tables.orderScore[i][1] = v;
        if (v >= best) {
            best = v;
            bestColumn = c;
            if (pvFlag) UpdatePv(tables, c, p);
            if (v >= beta) {
                tables.killerColumn[p] = c;
                tables.killerRow[p] = r;
                break;
            }
        }
        if (v > alpha) alpha = v;
    }

    if (p == 1) SortRootList(tables, 1, 7);

    // Store, unless the slot holds a result searched to a deeper absolute horizon.
    const uint32_t depthNow = moveCount + search.horizon;
    if (stored.Depth() <= depthNow) {
        if (stored.lock == pos.lockKey || stored.Age() >= moveCount + p - 5 || stored.lock == 0) {
            StoreEntry(tt, slot, pos.lockKey, moveCount + p, bestColumn, best <= alphaOnEntry,
                       best >= beta, depthNow, best);
            if (stored.lock == 0) ++tt.hashFill;
        }
    }

    if (extended) --search.horizon;
    return best;
}

}  // namespace trevalk
