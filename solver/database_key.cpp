// The engine's keys of eight-piece positions, for the solver's --database option, the
// book builder and the command line's perfect opponent. The key tables belong to the
// engine (engine/keys.h); this is the only place where the solver side meets them.
#include "solver/database_key.h"

#include "engine/keys.h"

namespace trevalk::solver {
namespace {

// lockKey of the position (mirrored: of its left-right mirror image). The engine numbers
// rows from the top (1) to the bottom (6) and uses colour index 1 for the first player.
uint32_t KeyOf(const int cells[7][6], bool mirrored) {
    uint32_t key = keyTables.emptyLockKey;
    for (int column = 0; column < 7; ++column) {
        for (int row = 0; row < 6; ++row) {
            const int cell = cells[column][row];
            if (cell == 0) continue;
            const int colourIndex = cell > 0 ? 1 : 0;
            const int keyColumn = mirrored ? 6 - column : column;
            key ^= lockRandom[colourIndex][keyColumn][5 - row];
        }
    }
    return key;
}

}  // namespace

bool EightPieceKeysAvailable() {
    return true;
}

uint32_t EightPieceLockKey(const int cells[7][6]) {
    return KeyOf(cells, false);
}

uint32_t EightPieceMirrorKey(const int cells[7][6]) {
    return KeyOf(cells, true);
}

EightPieceOracle MakeEightPieceOracle(const EightPieceTable& table) {
    return [&table](const Position& position) {
        int cells[7][6];
        for (int column = 0; column < 7; ++column)
            for (int row = 0; row < 6; ++row) cells[column][row] = position.Cell(column, row);
        return table.Lookup(EightPieceLockKey(cells), EightPieceMirrorKey(cells));
    };
}

}  // namespace trevalk::solver
