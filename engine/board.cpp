/*
 * Keeps the board array, its bitboards and its keys in step through game moves and setup, and
 * fills the per-ply search tables. The board is 9x8 with a border ring around it. Row 6 is the
 * bottom and row 1 the top, so FreeRowOf scans down from 6: a column holding pieces on rows 6 and
 * 5 gives 4, and a full column gives 0.
 */
#include "engine/board.h"

#include <cstring>

namespace trevalk {

int32_t FreeRowOf(const Position& pos, int32_t column) {
    int32_t row = 6;
    while (row >= 1 && pos.board[column][row] != kEmpty) --row;
    return row;
}

Engine::Engine() {
    ClearBoard(pos);
    InitSearchTables(*this);
    ClearPv(tables);
}

void InitSearchTables(Engine& engine) {
    SearchTables& tables = engine.tables;
    Position& pos = engine.pos;
    for (int p = 0; p < kPlySlots; ++p) {
        tables.killerColumn[p] = 0;
        tables.killerRow[p] = 0;
        for (int i = 0; i < 7; ++i) {
            tables.moveOrder[i][p] = initialOrder[i] - 1;
            tables.orderScore[i][p] = -1000;
        }
    }
    pos.pieces[0] = pos.pieces[1] = 0;
    for (int32_t c = 1; c <= kColumns; ++c) {
        pos.freeRow[c] = FreeRowOf(pos, c);
        for (int32_t r = 1; r <= kRows; ++r) PlacePieceBits(pos, c, r, pos.board[c][r]);
    }
}

void ClearPv(SearchTables& tables) {
    std::memset(tables.pvTable, 0, sizeof tables.pvTable);
}

void UpdatePv(SearchTables& tables, int32_t column, uint32_t ply) {
    // pvTable[ply] holds the line one ply deeper, so ply 0 has no row, and rows are written only
    // up to index 11. The copy ends after the first 0, which ends a line.
    if (ply > 12 || ply == 0) return;
    const uint32_t p = ply - 1;
    tables.pvTable[p][p] = column;
    for (uint32_t j = ply; j < kMaxPly; ++j) {
        tables.pvTable[p][j] = tables.pvTable[ply][j];
        if (tables.pvTable[ply][j] == 0) break;
    }
}

void ClearBoard(Position& pos) {
    for (int c = 0; c <= 8; ++c)
        for (int r = 0; r <= 7; ++r)
            pos.board[c][r] = (c == 0 || c == 8 || r == 0 || r == 7) ? kBorder : kEmpty;
    for (int c = 0; c <= 8; ++c) pos.freeRow[c] = (c == 0 || c == 8) ? 0 : 6;
    pos.moveCount = 0;
    pos.yellowToMove = true;
    pos.startColour = kYellow;
    pos.indexKey = keyTables.emptyIndexKey;
    pos.lockKey = keyTables.emptyLockKey;
    // mirrorKey uses lockRandom on the mirrored column, and the empty board is its own mirror, so
    // it starts from the empty lock key too.
    pos.mirrorKey = keyTables.emptyLockKey;
    pos.pieces[0] = pos.pieces[1] = 0;
}

bool MakeGameMove(Position& pos, int32_t column) {
    if (column < 1 || column > kColumns) return false;
    const int32_t row = FreeRowOf(pos, column);
    if (row == 0) return false;
    // Play reads freeRow, so freeRow is set first from a rescan of the board; this keeps it
    // correct even after direct writes to the board.
    pos.freeRow[column] = row;
    Play(pos, column, pos.yellowToMove ? kYellow : kRed);
    ++pos.moveCount;
    pos.yellowToMove = !pos.yellowToMove;
    return true;
}

bool SetupPosition(Position& pos, const char* moves) {
    ClearBoard(pos);
    for (const char* m = moves; *m != '\0'; ++m) {
        if (*m < '1' || *m > '7' || !MakeGameMove(pos, *m - '0')) {
            ClearBoard(pos);
            return false;
        }
    }
    return true;
}

}  // namespace trevalk
