// Bitboard views of the board for the hot paths of the search and the evaluation. Bit
// (column - 1) * 7 + (6 - row) stands for square (column, row): seven bits a column, from
// the bottom row up, the seventh bit of each column always clear. A line that leaves the
// board in any direction therefore meets a clear bit first, so shifting by 1 (vertical),
// 6, 7 and 8 (the diagonals and the horizontal) never joins squares that are not in a
// line on the board.
#pragma once

#include <bit>
#include <cstdint>
#include <initializer_list>

namespace trevalk {

inline constexpr uint64_t kBottomRow = 0x0040810204081ULL;  // row 6 of every column
inline constexpr uint64_t kBoardMask = kBottomRow * 0x3F;   // every playing square
inline constexpr uint64_t kColumnMask = 0x3F;               // column 1; shift by 7

constexpr uint64_t SquareBit(int32_t column, int32_t row) {
    return uint64_t{1} << ((column - 1) * 7 + (6 - row));
}

// Squares where a piece of the side with pieces p completes four horizontally or
// diagonally (whatever stands on them now).
constexpr uint64_t LineWinSquares(uint64_t p) {
    uint64_t r = 0;
    for (int d : {7, 6, 8}) {
        uint64_t two = (p << d) & (p << 2 * d);
        r |= two & (p << 3 * d);
        r |= two & (p >> d);
        two = (p >> d) & (p >> 2 * d);
        r |= two & (p << d);
        r |= two & (p >> 3 * d);
    }
    return r & kBoardMask;
}

// LineWinSquares plus the squares on top of three own pieces in a column.
constexpr uint64_t WinSquares(uint64_t p) {
    return (LineWinSquares(p) | ((p << 1) & (p << 2) & (p << 3))) & kBoardMask;
}

// Empty squares where a piece of the side with pieces p would make three of a horizontal
// or diagonal window of four on the board whose fourth square is empty (bits of occupied
// squares mean nothing; callers mask them out). For an empty square that is a window
// through it holding exactly two of p's pieces and two empty squares, so the windows are
// counted once per start square and spread over their four squares.
constexpr uint64_t ThreatMakingSquares(uint64_t p, uint64_t empty) {
    const uint64_t open = p | empty;
    uint64_t r = 0;
    for (int d : {7, 6, 8}) {
        // Bit t of a window mask stands for the window t, t+d, t+2d, t+3d.
        const uint64_t p1 = p >> d, p2 = p >> 2 * d, p3 = p >> 3 * d;
        const uint64_t allOpen = open & (open >> d) & (open >> 2 * d) & (open >> 3 * d);
        // Exactly two of the four squares are p's (a bit-sliced count).
        const uint64_t s1 = p ^ p1, c1 = p & p1, s2 = p2 ^ p3, c2 = p2 & p3;
        const uint64_t two = (s1 & s2) | (~(s1 | s2) & (c1 ^ c2));
        const uint64_t windows = allOpen & two;
        r |= windows | (windows << d) | (windows << 2 * d) | (windows << 3 * d);
    }
    return r & kBoardMask;
}

}  // namespace trevalk
