#include "engine/evaluate.h"

#include <algorithm>
#include <bit>

#include "engine/board.h"

namespace trevalk {

bool MakesThreat(const Position& pos, int32_t c, int32_t r, int32_t colour) {
    static constexpr int dc[3] = {1, 1, 1};
    static constexpr int dr[3] = {0, 1, -1};
    // Offsets of the three other squares of the four windows containing the square.
    static constexpr int windows[4][3] = {{-3, -2, -1}, {-2, -1, 1}, {-1, 1, 2}, {1, 2, 3}};
    for (int k = 0; k < 3; ++k) {
        for (const auto& window : windows) {
            int own = 0;
            int empty = 0;
            for (int offset : window) {
                const int x = c + offset * dc[k];
                const int y = r + offset * dr[k];
                if (x < 1 || x > 7 || y < 1 || y > 6) {
                    own = -1;
                    break;
                }
                const int32_t v = pos.board[x][y];
                if (v == colour)
                    ++own;
                else if (v == kEmpty)
                    ++empty;
            }
            if (own == 2 && empty == 1) return true;
        }
    }
    return false;
}

int32_t Evaluate(Engine& engine) {
    if (engine.flags.evalDisabled) return 0;
    const Position& pos = engine.pos;
    const int32_t s = pos.startColour;
    const bool early = pos.moveCount + engine.search.ply < 20;
    uint32_t a = 0, b = 0, cc = 0, d = 0, e = 0, g = 0, h = 0;
    const auto& freeRow = pos.freeRow;

    // Bitboards of the colour that began (own), the other colour, and of the hanging
    // squares: empty squares above an empty square, which cannot be played yet.
    const uint64_t own = pos.pieces[ColourIndex(s)];
    const uint64_t other = pos.pieces[ColourIndex(-s)];
    const uint64_t empty = kBoardMask & ~(own | other);
    const uint64_t hanging = empty & (empty << 1);
    const uint64_t ownLines = LineWinSquares(own) & hanging;
    const uint64_t otherLines = LineWinSquares(other) & hanging;

    // First pass: the threats on hanging squares, each column from the bottom up. Bit k
    // of a column is the square k rows above the bottom, i.e. row 6 - k; even rows are
    // the rows with even k.
    for (int32_t c = 1; c <= 7; ++c) {
        const int shift = (c - 1) * 7;
        uint64_t column = ((ownLines | otherLines) >> shift) & kColumnMask;
        if (early) {
            // Only squares level with or below the surface of a neighbouring column.
            const int32_t lowest = std::min(freeRow[c + 1], freeRow[c - 1]);
            column &= (uint64_t{2} << (6 - lowest)) - 1;
        }
        const uint64_t ownColumn = (ownLines >> shift) & column;
        const uint64_t otherColumn = (otherLines >> shift) & column;
        bool ownEven = false;
        bool otherEven = false;
        while (column != 0) {
            const int k = std::countr_zero(column);
            const uint64_t bit = uint64_t{1} << k;
            column &= column - 1;
            const bool sLine = (ownColumn & bit) != 0;
            const bool oLine = (otherColumn & bit) != 0;
            if ((k & 1) == 0) {
                if (oLine) otherEven = true;
                if (sLine) {
                    ++a;
                    ownEven = true;
                    break;
                }
            } else {
                if (oLine) {
                    ++e;
                    break;
                }
                ++d;
            }
        }
        if (otherEven) {
            if (ownEven)
                ++cc;
            else
                ++b;
        }
    }
    if (b + cc > 1) b = b + cc;

    // Second pass: squares where one more piece makes a threat, on even rows for the
    // colour that began and on odd rows for the other; a column ends at its first
    // even-row square.
    if (a == 0 && b < 2 && !early) {
        constexpr uint64_t kEvenRows = kBottomRow * 0x14;
        constexpr uint64_t kOddRows = kBottomRow * 0x2A;
        const uint64_t ownMakes = ThreatMakingSquares(own, empty) & hanging & kEvenRows;
        const uint64_t otherMakes = ThreatMakingSquares(other, empty) & hanging & kOddRows;
        for (int32_t c = 1; c <= 7; ++c) {
            const int shift = (c - 1) * 7;
            const uint64_t ownColumn = (ownMakes >> shift) & kColumnMask;
            uint64_t otherColumn = (otherMakes >> shift) & kColumnMask;
            if (ownColumn != 0) {
                ++g;
                otherColumn &= (ownColumn & (~ownColumn + 1)) - 1;
            }
            for (; otherColumn != 0; otherColumn &= otherColumn - 1) ++h;  // few bits
        }
    }

    int32_t score = 0;
    if (b > 1)
        score = -400;
    else if (a > 0)
        score = (b == 0) ? 300 : 0;
    else if (e > 0)
        score = -300;
    score = score - static_cast<int32_t>(h) + static_cast<int32_t>(g);
    if (b > 0 && h > 1) score -= 1;
    if (d > 0 && g > 1) score += 1;

    int32_t value = score * s;
    if (pos.moveCount < 9) value += engine.random.Next() % 25 - 12;
    return value;
}

}  // namespace trevalk
