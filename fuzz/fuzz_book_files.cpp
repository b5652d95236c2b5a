// The input as book.sbk (TREVALK_OPENING_BOOK 1) or as book.4bk (0), then used: the book
// followed from the empty board, database values along move sequences taken from the
// input, and short searches that consult both, with the position checked after every step.
#include <cstdint>
#include <vector>

#include "control/bookfiles.h"
#include "engine/book.h"
#include "position_check.h"

using namespace trevalk::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (TREVALK_OPENING_BOOK)
        trevalk::LoadBookBytes(TheEngine().bookData, data, size);
    else
        trevalk::LoadDatabaseBytes(TheEngine().bookData, data, size);

    // Follow the book's first choice as far as it goes.
    NewGame();
    for (int n = 0; n < 42; ++n) {
        const trevalk::BookHit hit =
            trevalk::BookMove(TheEngine(), static_cast<uint32_t>(MoveCount()));
        if (!hit.found) break;
        if (hit.column < 1 || hit.column > 7) __builtin_trap();
        if (!Click(hit.column - 1)) break;
        CheckPosition();
    }
    ShallowSearch(3);
    CheckPosition();

    // Every key of the table is found where it stands; eight-piece positions built from the
    // input's bytes read their database value.
    for (size_t i = 0; i < TheEngine().bookData.databaseKeys.size(); ++i)
        if (trevalk::FindKey(TheEngine().bookData, TheEngine().bookData.databaseKeys[i]) < 0)
            __builtin_trap();
    NewGame();
    for (size_t i = 0; i < size && i < 64; ++i) {
        if (!Click(data[i] % 7)) continue;
        trevalk::DatabaseValue(TheEngine());
        trevalk::BookMove(TheEngine(), static_cast<uint32_t>(MoveCount()));
        CheckPosition();
        if (MoveCount() == 8) {
            ShallowSearch(2);
            NewGame();
        }
    }
    return 0;
}
