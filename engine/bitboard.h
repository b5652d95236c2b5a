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

inline constexpr uint64_t kBottomRow = 0x0040810204081ULL;         // row 6 of every column
inline constexpr uint64_t kBoardMask = kBottomRow * 0x3F;           // every playing square
inline constexpr uint64_t kColumnMask = 0x3F;                       // column 1; shift by 7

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

// Squares where a piece of the side with pieces p would make three of a horizontal or
// diagonal window of four on the board whose fourth square is empty.
constexpr uint64_t ThreatMakingSquares(uint64_t p, uint64_t empty) {
    auto at = [](uint64_t b, int k) { return k > 0 ? b >> k : b << -k; };
    constexpr int windows[4][3] = {{-3, -2, -1}, {-2, -1, 1}, {-1, 1, 2}, {1, 2, 3}};
    uint64_t r = 0;
    for (int d : {7, 6, 8}) {
        for (const auto& w : windows) {
            const uint64_t o0 = at(p, w[0] * d), o1 = at(p, w[1] * d), o2 = at(p, w[2] * d);
            const uint64_t e0 = at(empty, w[0] * d), e1 = at(empty, w[1] * d),
                           e2 = at(empty, w[2] * d);
            r |= (o0 & o1 & e2) | (o0 & e1 & o2) | (e0 & o1 & o2);
        }
    }
    return r & kBoardMask;
}

}  // namespace trevalk
