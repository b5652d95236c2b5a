#include "evaluate.h"

#include "board.h"
#include "random.h"

namespace trevalk {

bool MakesThreat(int32_t c, int32_t r, int32_t colour) {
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
                if (v == colour) ++own;
                else if (v == kEmpty) ++empty;
            }
            if (own == 2 && empty == 1) return true;
        }
    }
    return false;
}

int32_t Evaluate() {
    if (flags.evalDisabled) return 0;
    const int32_t s = pos.startColour;
    const int32_t o = -s;
    const bool early = pos.moveCount + search.ply < 20;
    uint32_t a = 0, b = 0, cc = 0, d = 0, e = 0, g = 0, h = 0;
    const auto& board = pos.board;
    const auto& freeRow = pos.freeRow;

    for (int32_t c = 1; c <= 7; ++c) {
        bool ownEven = false;
        bool otherEven = false;
        for (int32_t r = 5; r >= 1; --r) {
            // Hanging squares only: empty, with an empty square below.
            if (board[c][r] != kEmpty || board[c][r + 1] != kEmpty) continue;
            if (early && r < freeRow[c + 1] && r < freeRow[c - 1]) continue;
            const bool sLine = CompletesLine(c, r, s);
            const bool oLine = CompletesLine(c, r, o);
            if ((r & 1) == 0) {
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
                if (sLine) ++d;
            }
        }
        if (otherEven) {
            if (ownEven) ++cc;
            else ++b;
        }
    }
    if (b + cc > 1) b = b + cc;

    if (a == 0 && b < 2 && !early) {
        for (int32_t c = 1; c <= 7; ++c) {
            for (int32_t r = 5; r >= 1; --r) {
                if (board[c][r] != kEmpty || board[c][r + 1] != kEmpty) continue;
                if ((r & 1) == 0) {
                    if (MakesThreat(c, r, s)) {
                        ++g;
                        break;
                    }
                } else if (MakesThreat(c, r, o)) {
                    ++h;
                }
            }
        }
    }

    int32_t score = 0;
    if (b > 1) score = -400;
    else if (a > 0) score = (b == 0) ? 300 : 0;
    else if (e > 0) score = -300;
    score = score - static_cast<int32_t>(h) + static_cast<int32_t>(g);
    if (b > 0 && h > 1) score -= 1;
    if (d > 0 && g > 1) score += 1;

    int32_t value = score * s;
    if (pos.moveCount < 9) value += Random() % 25 - 12;
    return value;
}

}  // namespace trevalk
