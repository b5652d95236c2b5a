// The board model: free rows, making and taking back pieces with the keys kept current,
// four-in-a-row tests and the per-ply search tables.
#pragma once

#include <cstdint>

#include "engine/bitboard.h"
#include "engine/engine.h"
#include "engine/keys.h"
#include "engine/state.h"

namespace trevalk {

inline constexpr int32_t initialOrder[7] = {3, 5, 4, 6, 2, 1, 7};

// The lowest empty row of the column, 0 if the column is full.
int32_t FreeRowOf(const Position& pos, int32_t column);

// Keeps the bitboards in step with a write of value to board[column][row].
inline void PlacePieceBits(Position& pos, int32_t column, int32_t row, int32_t value) {
    const uint64_t bit = SquareBit(column, row);
    pos.pieces[0] &= ~bit;
    pos.pieces[1] &= ~bit;
    if (value == kYellow)
        pos.pieces[1] |= bit;
    else if (value == kRed)
        pos.pieces[0] |= bit;
}

// Applies a piece of colour index ci on (column, row) to the three keys, or takes it
// off again: the keys depend only on which colour stands on which square.
inline void ToggleSquareKeys(Position& pos, int ci, int32_t column, int32_t row) {
    pos.indexKey ^= indexRandom[ci][column - 1][row - 1];
    pos.lockKey ^= lockRandom[ci][column - 1][row - 1];
    pos.mirrorKey ^= lockRandom[ci][7 - column][row - 1];
}

// Puts value on (column, row) and XORs the keys with the square's random numbers.
inline void SetSquare(Position& pos, int ci, int32_t column, int32_t row, int32_t value) {
    ToggleSquareKeys(pos, ci, column, row);
    pos.board[column][row] = value;
    PlacePieceBits(pos, column, row, value);
}

// The one way a move is made and taken back, in the search, the analysis, the computer's
// move and the game record. Play drops a piece of colour onto the free square of column
// (which must have one): board, bitboards, keys and freeRow follow. Undo takes the top
// piece of column, of colour, off again.
inline void Play(Position& pos, int32_t column, int32_t colour) {
    const int32_t row = pos.freeRow[column];
    SetSquare(pos, ColourIndex(colour), column, row, colour);
    --pos.freeRow[column];
}
inline void Undo(Position& pos, int32_t column, int32_t colour) {
    const int32_t row = ++pos.freeRow[column];
    SetSquare(pos, ColourIndex(colour), column, row, kEmpty);
}

// Would a piece of colour on (column, row) complete four in a row horizontally or
// diagonally? The square itself is not read. Border cells never match a colour.
inline bool CompletesLine(const Position& pos, int32_t c, int32_t r, int32_t colour) {
    const auto& b = pos.board;
    // For each direction count the own pieces next to the square on both sides; four
    // in a row exist when the two runs and the square make at least four.
    static constexpr int dc[3] = {1, 1, 1};
    static constexpr int dr[3] = {0, 1, -1};
    for (int k = 0; k < 3; ++k) {
        int run = 0;
        int x = c + dc[k], y = r + dr[k];
        while (run < 3 && b[x][y] == colour) {
            ++run;
            x += dc[k];
            y += dr[k];
        }
        x = c - dc[k];
        y = r - dr[k];
        int back = 0;
        while (run + back < 3 && b[x][y] == colour) {
            ++back;
            x -= dc[k];
            y -= dr[k];
        }
        if (run + back >= 3) return true;
    }
    return false;
}

// CompletesLine, or three pieces of colour directly below the square.
inline bool WinsAt(const Position& pos, int32_t c, int32_t r, int32_t colour) {
    if (r <= 3 && pos.board[c][r + 1] == colour && pos.board[c][r + 2] == colour &&
        pos.board[c][r + 3] == colour)
        return true;
    return CompletesLine(pos, c, r, colour);
}

// Resets killers, move order and scores of every ply and recomputes freeRow (and the
// bitboards) from board. Code that writes board directly must call it before a search.
void InitSearchTables(Engine& engine);
void ClearPv(SearchTables& tables);
// Records column as the move at ply, followed by the line last found one ply deeper.
void UpdatePv(SearchTables& tables, int32_t column, uint32_t ply);

// Empties the playing squares and loads the start keys of the empty board.
void ClearBoard(Position& pos);
// Drops a piece of the side to move into column (1..7) of the game position: keys,
// freeRow, moveCount and yellowToMove follow. Returns false for a full or bad column.
bool MakeGameMove(Position& pos, int32_t column);
// Sets up the game position reached by a move string ("4453..."); yellow begins.
// Returns false (board left cleared to the empty position) for a bad digit or a full
// column.
bool SetupPosition(Position& pos, const char* moves);

}  // namespace trevalk
