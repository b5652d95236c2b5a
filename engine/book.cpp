#include "engine/book.h"

#include <algorithm>

#include "engine/engine.h"

namespace trevalk {

int32_t FindKey(const BookData& bookData, uint32_t key) {
    const auto& keys = bookData.databaseKeys;
    const auto it = std::lower_bound(keys.begin(), keys.end(), key);
    if (it == keys.end() || *it != key) return -1;
    return static_cast<int32_t>(it - keys.begin());
}

int32_t DatabaseValue(Engine& engine) {
    const Position& pos = engine.pos;
    bool found = false;
    int32_t result = 0;
    for (int t = 0; t < 3; ++t) {
        const uint32_t taggedLock = pos.lockKey ^ resultTag[t];
        const uint32_t taggedMirror = pos.mirrorKey ^ resultTag[t];
        const bool lockExceptional =
            taggedLock == kExceptionalKeys[0] || taggedLock == kExceptionalKeys[1];
        const bool mirrorExceptional =
            taggedMirror == kExceptionalKeys[0] || taggedMirror == kExceptionalKeys[1];
        if (lockExceptional || mirrorExceptional) {
            // Decided by the bottom square of the outer column on the key's side.
            const int32_t column = lockExceptional ? 1 : 7;
            result = pos.board[column][6] == 1 ? 850 : -850;
            found = true;
        } else if (FindKey(engine.bookData, taggedLock) >= 0 ||
                   FindKey(engine.bookData, taggedMirror) >= 0) {
            result = tagValue[t];
            found = true;
        }
    }
    if (!found) return kNotInDatabase;
    if (result != 0) result += engine.random.Next() % 101 - 50;
    return result;
}

BookHit BookMove(const Engine& engine, uint32_t n) {
    const Position& pos = engine.pos;
    BookHit hit;
    if (n >= 42) return hit;
    for (const BookRecord& record : engine.bookData.bookLists[n]) {
        if (record.bookDigits.empty()) continue;
        const int32_t digit = record.bookDigits[0] - '0';
        if (record.key == pos.lockKey) {
            hit = {true, digit, kBookValue};
            break;
        }
        if (record.key == pos.mirrorKey) {
            hit = {true, 8 - digit, kBookValue};
            break;
        }
    }
    return hit;
}

}  // namespace trevalk
