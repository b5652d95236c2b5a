/*
 * Replays a move string onto a grid counted from the bottom. It then tests each column's empty
 * squares, from the free square up, for a four that either colour would complete. Characters that
 * are not a playable move are skipped, so the colours alternate only over accepted moves.
 * Completes walks out both ways from the square along four directions. At treats off-board squares
 * as empty, so they never match a colour of plus or minus one.
 */
#include "control/threats.h"

#include <array>

namespace trevalk {
namespace {

constexpr int kColumns = 7;
constexpr int kRows = 6;

// cells[column][row from the bottom]: +1 yellow, -1 red, 0 empty.
using Cells = std::array<std::array<int, kRows>, kColumns>;

int At(const Cells& cells, int column, int row) {
    if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return 0;
    return cells[static_cast<size_t>(column)][static_cast<size_t>(row)];
}

// Would a disc of colour on the empty square (column, row) complete four?
bool Completes(const Cells& cells, int column, int row, int colour) {
    static constexpr int kDirections[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (const auto& [dc, dr] : kDirections) {
        int run = 1;
        for (const int sign : {1, -1}) {
            int c = column + sign * dc;
            int r = row + sign * dr;
            // Both directions add to one shared run, which is capped at 4: two discs to the left
            // and one to the right make 1 + 2 + 1 = 4.
            while (run < 4 && At(cells, c, r) == colour) {
                ++run;
                c += sign * dc;
                r += sign * dr;
            }
        }
        if (run >= 4) return true;
    }
    return false;
}

}  // namespace

std::vector<Threat> FindThreats(std::string_view moves) {
    Cells cells{};
    std::array<int, kColumns> height{};
    int colour = 1;
    for (const char ch : moves) {
        const int column = ch - '1';
        if (column < 0 || column >= kColumns || height[static_cast<size_t>(column)] >= kRows)
            continue;  // not a move: a caller checks its games first
        // The post-increment gives the free row and raises it in one step; the colour flips only
        // after a disc was placed.
        cells[static_cast<size_t>(column)][static_cast<size_t>(height[column]++)] = colour;
        colour = -colour;
    }
    std::vector<Threat> threats;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = height[static_cast<size_t>(c)]; r < kRows; ++r) {
            Threat threat{c + 1, r + 1, Completes(cells, c, r, 1), Completes(cells, c, r, -1)};
            if (threat.yellow || threat.red) threats.push_back(threat);
        }
    }
    return threats;
}

}  // namespace trevalk
