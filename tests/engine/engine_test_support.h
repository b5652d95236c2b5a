// Shared set-up for the engine tests: a fixture that gives every test a fresh engine, and
// small helpers to build positions and to run a search from them.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "engine/board.h"
#include "engine/book.h"
#include "engine/engine.h"
#include "engine/hashtable.h"
#include "engine/search.h"
#include "engine/state.h"
#include "engine_parts.h"

namespace trevalk::testing {

// A board drawn as six text rows, top row (row 1) first; 'X' is yellow, 'O' red and
// '.' an empty square.
using Picture = std::array<const char*, 6>;

// The board, free rows and keys of a position, to compare before and after.
struct PositionSnapshot {
    int32_t board[9][8];
    int32_t freeRow[9];
    uint32_t lockKey, indexKey, mirrorKey;

    static PositionSnapshot Take(const Position& pos) {
        PositionSnapshot s{};
        std::memcpy(s.board, pos.board, sizeof s.board);
        std::memcpy(s.freeRow, pos.freeRow, sizeof s.freeRow);
        s.lockKey = pos.lockKey;
        s.indexKey = pos.indexKey;
        s.mirrorKey = pos.mirrorKey;
        return s;
    }
    bool operator==(const PositionSnapshot& o) const {
        return std::memcmp(board, o.board, sizeof board) == 0 &&
               std::memcmp(freeRow, o.freeRow, sizeof freeRow) == 0 && lockKey == o.lockKey &&
               indexKey == o.indexKey && mirrorKey == o.mirrorKey;
    }
};

// Keys of the position after a piece of colour is dropped into column; the position
// itself is left as it was.
struct ChildKeys {
    uint32_t lockKey, indexKey, mirrorKey;
};

// Puts the pictured pieces on an empty board of engine with the keys kept current.
// moveCount is the number of pieces, the side to move follows from it (yellow begins),
// and freeRow is recomputed.
inline void SetPicture(Engine& engine, const Picture& rows) {
    Position& pos = engine.pos;
    ClearBoard(pos);
    int pieces = 0;
    for (int r = 1; r <= 6; ++r) {
        const char* line = rows[r - 1];
        for (int c = 1; c <= 7; ++c) {
            const char cell = line[c - 1];
            if (cell == '.') continue;
            const int32_t colour = cell == 'X' ? kYellow : kRed;
            SetSquare(pos, ColourIndex(colour), c, r, colour);
            ++pieces;
        }
    }
    pos.moveCount = static_cast<uint16_t>(pieces);
    pos.yellowToMove = pieces % 2 == 0;
    InitSearchTables(engine);
}

// Prepares a search of engine's position as a root at ply 1 (search.ply = 0): fresh
// search tables, a cleared principal variation, zeroed counters, the given horizon.
inline void PrepareRoot(Engine& engine, uint32_t horizon) {
    InitSearchTables(engine);
    ClearPv(engine.tables);
    engine.search.ply = 0;
    engine.search.horizon = horizon;
    engine.search.iterationDepth = horizon;
    engine.search.nodeCount = 0;
    engine.search.maxPly = 0;
}

// Every test gets a fresh engine with a small cleared table, the book switched off and
// no book data; the noise generator starts from its fixed state.
class EngineTest : public ::testing::Test, protected EngineParts {
  protected:
    EngineTest() {
        AllocateHashTable(engine, kMinHashIndex);
        settings.bookEnabled = false;
    }

    void SetPicture(const Picture& rows) { testing::SetPicture(engine, rows); }
    int32_t ColourToMove() const { return pos.yellowToMove ? kYellow : kRed; }
    ChildKeys KeysAfter(int32_t column, int32_t colour) {
        const int32_t row = pos.freeRow[column];
        SetSquare(pos, ColourIndex(colour), column, row, colour);
        const ChildKeys keys{pos.lockKey, pos.indexKey, pos.mirrorKey};
        SetSquare(pos, ColourIndex(colour), column, row, kEmpty);
        return keys;
    }
    uint32_t SlotOf(uint32_t indexKey) const { return indexKey & tt.hashMask; }
    const HashEntry& EntryOf(uint32_t indexKey) const { return tt.hashTable[SlotOf(indexKey)]; }
    void PrepareRoot(uint32_t horizon) { testing::PrepareRoot(engine, horizon); }
    int32_t SearchRoot(int32_t colour, int32_t alpha, int32_t beta, int32_t lastColumn,
                       uint32_t horizon) {
        PrepareRoot(horizon);
        return Search(engine, colour, alpha, beta, lastColumn);
    }
};

// A quiet middle-game position: ten pieces, yellow to move, no square on the board
// completes four for either side. The last move was red's into column 2.
inline constexpr const char* kQuietMoves = "5766367452";
inline constexpr int32_t kQuietLastColumn = 2;

// A symmetric position without threats: fourteen pieces, yellow to move, last move in
// column 4.
inline constexpr const char* kSymmetricMoves = "31565224346744";

}  // namespace trevalk::testing
