// The opening book and the eight-piece database in memory, with the lookups the search
// uses. Loading them from their files is control/'s job (bookfiles.h).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevalk {

// One opening-book position: its lockKey and the book columns as digits '1'..'7'.
struct BookRecord {
    uint32_t key;
    std::string bookDigits;
};

// Result tags of the eight-piece database, for the side that began (yellow).
inline constexpr uint32_t kWinTag = 0x132C10CB;
inline constexpr uint32_t kLossTag = 0x2F091181;
inline constexpr uint32_t kDrawTag = 0x0000007A;
inline constexpr uint32_t resultTag[3] = {kWinTag, kLossTag, kDrawTag};
inline constexpr int32_t tagValue[3] = {850, -850, 0};

// Two tagged keys whose result is read from the board instead of the table.
inline constexpr uint32_t kExceptionalKeys[2] = {0x4FBA8329, 0x4F374986};

// Value DatabaseValue() gives a position the database does not hold.
inline constexpr int32_t kNotInDatabase = 1020;
// Value of a book move inside the search.
inline constexpr int32_t kBookValue = 350;

// A book record's key and its place in its list, for the lookup by key.
struct BookIndexEntry {
    uint32_t key;
    uint32_t place;
    friend bool operator<(const BookIndexEntry& a, const BookIndexEntry& b) {
        return a.key != b.key ? a.key < b.key : a.place < b.place;
    }
};

struct BookData {
    std::vector<BookRecord> bookLists[42];  // index: pieces on the board
    // For each list, its records with book digits sorted by key (IndexBook); BookMove
    // reads only this.
    std::vector<BookIndexEntry> bookIndex[42];
    std::vector<uint32_t> databaseKeys;  // tagged keys, ascending
    // Raised by every change of databaseKeys (the loaders do), so that a user of the keys
    // can tell in a step that they are unchanged since it last took them; 0: unknown, the
    // keys must be compared (keys set by hand leave it at 0).
    uint64_t databaseRevision = 0;
};

// Builds bookIndex from bookLists; to be called after every change of the lists.
void IndexBook(BookData& bookData);

// Binary search of databaseKeys over every entry: the index of key, or -1.
int32_t FindKey(const BookData& bookData, uint32_t key);

// Database value for yellow of the current eight-piece position: +-850 with noise of
// -50..+50, 0 for a draw, kNotInDatabase when the position is not in the database.
struct Engine;
int32_t DatabaseValue(Engine& engine);

struct BookHit {
    bool found = false;
    int32_t column = 0;  // 1..7
    int32_t value = 0;
};
// Book move of the current position among the positions with n pieces: the first
// digit of the first record (in list order) matching lockKey, or its mirror image for
// mirrorKey. Looked up in bookIndex: a binary search instead of a scan of the list, which
// holds thousands of records from eight pieces on.
BookHit BookMove(const Engine& engine, uint32_t n);

}  // namespace trevalk
