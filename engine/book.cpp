/*
 * Looks positions up in the eight-piece database and in the opening book by their 32-bit keys,
 * trying each position and its mirror image through lockKey and mirrorKey. The database stores
 * every key XORed with one of three result tags, sorted, so DatabaseValue tries all three tags
 * with binary searches. The book is searched only through bookIndex, which IndexBook must rebuild
 * after any change to the lists.
 */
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
    // All three tags are tried, and a later hit overwrites an earlier one, so the last matching
    // tag in the order win, loss, draw decides.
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
    // Only wins and losses get noise: the remainder is 0..100, and after subtracting 50 it is
    // -50..+50, so 850 becomes 800..900.
    if (result != 0) result += engine.random.Next() % 101 - 50;
    return result;
}

void IndexBook(BookData& bookData) {
    for (int n = 0; n < 42; ++n) {
        const std::vector<BookRecord>& list = bookData.bookLists[n];
        std::vector<BookIndexEntry>& index = bookData.bookIndex[n];
        index.clear();
        for (size_t place = 0; place < list.size(); ++place) {
            if (list[place].bookDigits.empty()) continue;
            index.push_back({list[place].key, static_cast<uint32_t>(place)});
        }
        std::sort(index.begin(), index.end());
    }
}

namespace {
// The place of the first record with this key, or kNone.
constexpr uint32_t kNone = ~uint32_t{0};
uint32_t FirstPlace(const std::vector<BookIndexEntry>& index, uint32_t key) {
    const auto it = std::lower_bound(index.begin(), index.end(), BookIndexEntry{key, 0});
    return it != index.end() && it->key == key ? it->place : kNone;
}
}  // namespace

BookHit BookMove(const Engine& engine, uint32_t n) {
    const Position& pos = engine.pos;
    BookHit hit;
    if (n >= 42) return hit;
    const std::vector<BookIndexEntry>& index = engine.bookData.bookIndex[n];
    if (index.empty()) return hit;
    const uint32_t lock = FirstPlace(index, pos.lockKey);
    const uint32_t mirror = FirstPlace(index, pos.mirrorKey);
    // A record matching both (a symmetric position) counts as matching lockKey.
    const bool byLock = lock <= mirror;
    const uint32_t place = byLock ? lock : mirror;
    if (place == kNone) return hit;
    const std::vector<BookRecord>& list = engine.bookData.bookLists[n];
    if (place >= list.size() || list[place].bookDigits.empty()) return hit;  // stale index
    const int32_t digit = list[place].bookDigits[0] - '0';
    // A mirror hit reflects the column: 8 - digit turns column 2 into column 6.
    hit = {true, byLock ? digit : 8 - digit, kBookValue};
    return hit;
}

}  // namespace trevalk
