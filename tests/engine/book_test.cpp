// Opening book and eight-piece database: loading both files (good, short, damaged and
// missing), the binary search, the database value of a position and the book lookup.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "control/bookfiles.h"
#include "engine_test_support.h"

namespace trevalk::testing {
namespace {

using Bytes = std::vector<unsigned char>;

void AppendLittleEndian(Bytes& out, uint32_t word) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(word >> (8 * i)));
}

Bytes DatabaseBytes(const std::vector<uint32_t>& words) {
    Bytes out;
    for (const uint32_t w : words) AppendLittleEndian(out, w);
    return out;
}

Bytes BookRecordBytes(unsigned moveNumber, int32_t columns, uint32_t key) {
    Bytes out{static_cast<unsigned char>(moveNumber)};
    AppendLittleEndian(out, static_cast<uint32_t>(columns));
    AppendLittleEndian(out, key);
    return out;
}

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

class BookTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("trevalk_book_" + std::to_string(getpid()) + "_" + info->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
        EngineTest::TearDown();
    }
    std::string Write(const std::string& name, const Bytes& bytes) {
        const std::filesystem::path path = dir_ / name;
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        return path.string();
    }
    std::string Missing() const { return (dir_ / "does-not-exist").string(); }

    std::filesystem::path dir_;
};

std::vector<std::pair<uint32_t, std::string>> ListOf(const BookData& bookData, size_t pieces) {
    std::vector<std::pair<uint32_t, std::string>> out;
    for (const BookRecord& r : bookData.bookLists[pieces]) out.emplace_back(r.key, r.bookDigits);
    return out;
}

size_t TotalBookRecords(const BookData& bookData) {
    size_t total = 0;
    for (const auto& list : bookData.bookLists) total += list.size();
    return total;
}

// ---------------------------------------------------------------- database file

TEST_F(BookTest, DatabaseLoaderReadsEveryCompleteLittleEndianWord) {
    const std::vector<uint32_t> words = {0x00000010, 0x01020304, 0x7FFFFFFF, 0x80000000,
                                         0xFFFFFFFF};
    const DatabaseLoadResult whole =
        LoadDatabaseFile(bookData, Write("whole.4bk", DatabaseBytes(words)));
    EXPECT_TRUE(whole.loaded);
    EXPECT_FALSE(whole.unsorted);
    EXPECT_EQ(whole.words, words.size());
    EXPECT_EQ(bookData.databaseKeys, words);

    Bytes cut = DatabaseBytes(words);
    cut.push_back(0xAA);
    cut.push_back(0xBB);
    cut.push_back(0xCC);
    const DatabaseLoadResult partial = LoadDatabaseFile(bookData, Write("cut.4bk", cut));
    EXPECT_TRUE(partial.loaded);
    EXPECT_EQ(partial.words, words.size()) << "the three trailing bytes are no word";
    EXPECT_EQ(bookData.databaseKeys, words);
}

TEST_F(BookTest, DatabaseLoaderRefusesUnsortedOrMissingFiles) {
    LoadDatabaseFile(bookData, Write("good.4bk", DatabaseBytes({1, 2, 3})));
    ASSERT_EQ(bookData.databaseKeys.size(), 3u);

    // Unsigned order: 0x80000000 is above 0x7FFFFFFF.
    const DatabaseLoadResult unsorted = LoadDatabaseFile(
        bookData, Write("unsorted.4bk", DatabaseBytes({1, 0x80000000, 0x7FFFFFFF, 0x90000000})));
    EXPECT_FALSE(unsorted.loaded);
    EXPECT_TRUE(unsorted.unsorted);
    EXPECT_EQ(unsorted.words, 0u);
    EXPECT_TRUE(bookData.databaseKeys.empty());

    LoadDatabaseFile(bookData, Write("good.4bk", DatabaseBytes({1, 2, 3})));
    const DatabaseLoadResult missing = LoadDatabaseFile(bookData, Missing());
    EXPECT_FALSE(missing.loaded);
    EXPECT_FALSE(missing.unsorted);
    EXPECT_TRUE(bookData.databaseKeys.empty());
}

TEST_F(BookTest, FindKeySearchesEveryEntryOfTablesOfAnySize) {
    for (uint32_t n = 1; n <= 9; ++n) {
        std::vector<uint32_t> words;
        for (uint32_t i = 1; i <= n; ++i) words.push_back(i * 10);
        LoadDatabaseFile(bookData, Write("short.4bk", DatabaseBytes(words)));
        ASSERT_EQ(bookData.databaseKeys.size(), n);
        for (uint32_t i = 0; i < n; ++i) {
            EXPECT_EQ(FindKey(bookData, words[i]), static_cast<int32_t>(i))
                << n << " words, entry " << i;
            EXPECT_LT(FindKey(bookData, words[i] + 5), 0) << n << " words, between entries";
        }
        EXPECT_LT(FindKey(bookData, 0), 0) << n << " words";
        EXPECT_LT(FindKey(bookData, 5), 0) << n << " words";
        EXPECT_LT(FindKey(bookData, 0xFFFFFFFF), 0) << n << " words";
    }
    bookData.databaseKeys.clear();
    EXPECT_LT(FindKey(bookData, 0), 0) << "empty table";
}

// ---------------------------------------------------------------- database value

constexpr const char* kEightPieces = "12345671";

// The tagged key stands first, last or in the middle of a small database file.
TEST_F(BookTest, DatabaseValueOfAnEightPiecePosition) {
    enum Where { kFirst, kMiddle, kLast };
    struct Case {
        const char* name;
        uint32_t tag;
        bool mirror;
        Where where;
        int32_t low, high;
    };
    const Case cases[] = {
        {"win under the lock key, first word", kWinTag, false, kFirst, 800, 900},
        {"loss under the lock key, last word", kLossTag, false, kLast, -900, -800},
        {"draw under the mirror key, middle word", kDrawTag, true, kMiddle, 0, 0},
        {"win under the mirror key, last word", kWinTag, true, kLast, 800, 900},
        {"loss under the mirror key, first word", kLossTag, true, kFirst, -900, -800},
    };
    ASSERT_TRUE(SetupPosition(pos, kEightPieces));
    for (const Case& c : cases) {
        const uint32_t key = (c.mirror ? pos.mirrorKey : pos.lockKey) ^ c.tag;
        ASSERT_GT(key, 16u);
        ASSERT_LT(key, 0xFFFFFFF0u);
        std::vector<uint32_t> words;
        if (c.where == kFirst) words = {key, key + 1, key + 2, key + 3};
        if (c.where == kMiddle) words = {key - 2, key - 1, key, key + 1, key + 2};
        if (c.where == kLast) words = {key - 3, key - 2, key - 1, key};
        ASSERT_TRUE(LoadDatabaseFile(bookData, Write("db.4bk", DatabaseBytes(words))).loaded);
        const int32_t v = DatabaseValue(engine);
        EXPECT_GE(v, c.low) << c.name;
        EXPECT_LE(v, c.high) << c.name;
    }
}

TEST_F(BookTest, DatabaseValueNoiseAndMissingPositions) {
    ASSERT_TRUE(SetupPosition(pos, kEightPieces));
    bookData.databaseKeys = {pos.lockKey ^ kWinTag};
    std::set<int32_t> seen;
    for (int i = 0; i < 3000; ++i) {
        const int32_t v = DatabaseValue(engine);
        ASSERT_GE(v, 800);
        ASSERT_LE(v, 900);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 101u) << "every offset from -50 to +50 occurs";

    bookData.databaseKeys = {pos.lockKey ^ kDrawTag};
    for (int i = 0; i < 20; ++i) ASSERT_EQ(DatabaseValue(engine), 0) << "draws carry no noise";

    bookData.databaseKeys = {pos.lockKey ^ kWinTag ^ 0x100};
    EXPECT_EQ(DatabaseValue(engine), 1020);
    bookData.databaseKeys.clear();
    EXPECT_EQ(DatabaseValue(engine), 1020);
}

TEST_F(BookTest, LaterTagsOverwriteEarlierResults) {
    struct Case {
        std::vector<uint32_t> tags;
        int32_t low, high;
    };
    const Case cases[] = {
        {{kWinTag, kDrawTag}, 0, 0},
        {{kLossTag, kDrawTag}, 0, 0},
        {{kWinTag, kLossTag}, -900, -800},
    };
    ASSERT_TRUE(SetupPosition(pos, kEightPieces));
    for (const Case& c : cases) {
        bookData.databaseKeys.clear();
        for (const uint32_t tag : c.tags) bookData.databaseKeys.push_back(pos.lockKey ^ tag);
        std::sort(bookData.databaseKeys.begin(), bookData.databaseKeys.end());
        const int32_t v = DatabaseValue(engine);
        EXPECT_GE(v, c.low);
        EXPECT_LE(v, c.high);
    }
}

// Two tagged keys are decided by the bottom square of column 1 (found under the lock
// key) or column 7 (found under the mirror key). The table holds the tagged key too, and
// would give the tag's own result if it were consulted.
TEST_F(BookTest, ExceptionalKeysAreDecidedByTheBoard) {
    constexpr uint32_t kFirstKey = 0x4FBA8329;
    constexpr uint32_t kSecondKey = 0x4F374986;
    constexpr uint32_t kOtherKey = 0x11111111;
    struct Case {
        const char* name;
        uint32_t exceptionalKey, tag;
        bool viaMirror;
        int32_t bottomOfColumn1, bottomOfColumn7;
        bool yellowWins;
    };
    const Case cases[] = {
        {"lock key, yellow on column 1", kFirstKey, kWinTag, false, kYellow, kRed, true},
        {"lock key, red on column 1", kFirstKey, kWinTag, false, kRed, kYellow, false},
        {"lock key, column 1 empty", kSecondKey, kDrawTag, false, kEmpty, kYellow, false},
        {"lock key with the loss tag", kSecondKey, kLossTag, false, kYellow, kRed, true},
        {"mirror key, yellow on column 7", kFirstKey, kDrawTag, true, kRed, kYellow, true},
        {"mirror key, red on column 7", kSecondKey, kWinTag, true, kYellow, kRed, false},
    };
    for (const Case& c : cases) {
        ClearBoard(pos);
        pos.board[1][6] = c.bottomOfColumn1;
        pos.board[7][6] = c.bottomOfColumn7;
        pos.lockKey = c.viaMirror ? kOtherKey : c.exceptionalKey ^ c.tag;
        pos.mirrorKey = c.viaMirror ? c.exceptionalKey ^ c.tag : kOtherKey;
        bookData.databaseKeys = {c.exceptionalKey};
        const int32_t v = DatabaseValue(engine);
        if (c.yellowWins) {
            EXPECT_GE(v, 800) << c.name;
            EXPECT_LE(v, 900) << c.name;
        } else {
            EXPECT_GE(v, -900) << c.name;
            EXPECT_LE(v, -800) << c.name;
        }
    }
}

// ---------------------------------------------------------------- book file

TEST_F(BookTest, BookLoaderFillsTheListsInFileOrder) {
    const Bytes file =
        Concat({BookRecordBytes(3, 35, 0xA0A0A0A0), BookRecordBytes(3, 4, 0xB0B0B0B0),
                BookRecordBytes(1, 4, 0xC0C0C0C0), BookRecordBytes(42, 1234567, 0xD0D0D0D0)});
    const BookLoadResult result = LoadBookFile(bookData, Write("book.sbk", file));
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.records, 4u);
    EXPECT_EQ(result.skipped, 0u);
    using List = std::vector<std::pair<uint32_t, std::string>>;
    EXPECT_EQ(ListOf(bookData, 2), (List{{0xA0A0A0A0, "35"}, {0xB0B0B0B0, "4"}}));
    EXPECT_EQ(ListOf(bookData, 0), (List{{0xC0C0C0C0, "4"}}));
    EXPECT_EQ(ListOf(bookData, 41), (List{{0xD0D0D0D0, "1234567"}}));
    EXPECT_EQ(TotalBookRecords(bookData), 4u);
}

TEST_F(BookTest, BookLoaderSkipsDamagedRecordsAndKeepsTheRest) {
    struct Case {
        const char* name;
        unsigned moveNumber;
        int32_t columns;
    };
    const Case cases[] = {
        {"move number 0", 0, 4},
        {"move number 43", 43, 4},
        {"move number 255", 255, 4},
        {"column field 0", 5, 0},
        {"negative column field", 5, -35},
        {"digit 8", 5, 38},
        {"digit 9", 5, 19},
        {"digit 0", 5, 30},
        {"eight digits with an 8", 5, 12345678},
    };
    for (const Case& c : cases) {
        const Bytes file = Concat({BookRecordBytes(5, 3, 0x11111111),
                                   BookRecordBytes(c.moveNumber, c.columns, 0x22222222),
                                   BookRecordBytes(5, 5, 0x33333333)});
        const BookLoadResult result = LoadBookFile(bookData, Write("book.sbk", file));
        EXPECT_TRUE(result.loaded) << c.name;
        EXPECT_EQ(result.records, 2u) << c.name;
        EXPECT_EQ(result.skipped, 1u) << c.name;
        using List = std::vector<std::pair<uint32_t, std::string>>;
        EXPECT_EQ(ListOf(bookData, 4), (List{{0x11111111, "3"}, {0x33333333, "5"}})) << c.name;
        EXPECT_EQ(TotalBookRecords(bookData), 2u) << c.name;
    }
}

TEST_F(BookTest, BookLoaderSkipsATruncatedLastRecordAndEmptiesTheListsWhenMissing) {
    Bytes file = Concat({BookRecordBytes(5, 3, 0x11111111), BookRecordBytes(7, 26, 0x22222222)});
    const Bytes third = BookRecordBytes(5, 4, 0x33333333);
    file.insert(file.end(), third.begin(), third.begin() + 5);
    const BookLoadResult result = LoadBookFile(bookData, Write("book.sbk", file));
    EXPECT_TRUE(result.loaded);
    EXPECT_EQ(result.records, 2u);
    EXPECT_EQ(result.skipped, 1u);
    EXPECT_EQ(ListOf(bookData, 4).size(), 1u);
    EXPECT_EQ(ListOf(bookData, 6).size(), 1u);

    const BookLoadResult missing = LoadBookFile(bookData, Missing());
    EXPECT_FALSE(missing.loaded);
    EXPECT_EQ(TotalBookRecords(bookData), 0u) << "a missing file leaves no book moves behind";
}

// ---------------------------------------------------------------- book lookup

TEST_F(BookTest, BookMoveTakesTheFirstDigitOfTheFirstMatchAndMirrorsIt) {
    ASSERT_TRUE(SetupPosition(pos, "4453"));  // four pieces, not symmetric
    const uint32_t lock = pos.lockKey;
    const uint32_t mirror = pos.mirrorKey;
    ASSERT_NE(lock, mirror);
    struct Case {
        const char* name;
        std::vector<BookRecord> list;
        bool found;
        int32_t column;
    };
    const Case cases[] = {
        {"lock key, two columns", {{lock, "35"}}, true, 3},
        {"mirror key, column 2 becomes 6", {{mirror, "2"}}, true, 6},
        {"mirror key, two columns", {{mirror, "35"}}, true, 5},
        {"first matching record wins", {{0x1234, "1"}, {lock, "5"}, {lock, "1"}}, true, 5},
        {"a mirror match before a lock match wins", {{mirror, "2"}, {lock, "1"}}, true, 6},
        {"records without digits are passed over", {{lock, ""}, {lock, "7"}}, true, 7},
        {"no matching record", {{lock ^ 1, "4"}, {mirror ^ 1, "4"}}, false, 0},
    };
    for (const Case& c : cases) {
        bookData.bookLists[4] = c.list;
        IndexBook(bookData);
        const BookHit hit = BookMove(engine, 4);
        EXPECT_EQ(hit.found, c.found) << c.name;
        if (c.found) {
            EXPECT_EQ(hit.column, c.column) << c.name;
            EXPECT_EQ(hit.value, 350) << c.name;
        }
    }
    bookData.bookLists[4] = {{lock, "3"}};
    IndexBook(bookData);
    EXPECT_FALSE(BookMove(engine, 6).found) << "only the list of the given piece count is read";
}

TEST_F(BookTest, LoadBookReadsBothFilesFromTheProgramFolder) {
    ASSERT_TRUE(SetupPosition(pos, "4453"));
    Write("book.sbk", BookRecordBytes(5, 2, pos.mirrorKey));
    const uint32_t lock = pos.lockKey;
    ASSERT_GT(lock ^ kDrawTag, 1u);
    ASSERT_LT(lock ^ kDrawTag, 0xFFFFFFFEu);
    Write("book.4bk", DatabaseBytes({1, lock ^ kDrawTag, 0xFFFFFFFE}));
    for (const std::string& folder : {dir_.string(), dir_.string() + "/"}) {
        bookData = BookData{};
        LoadBook(bookData, folder);
        const BookHit hit = BookMove(engine, 4);
        EXPECT_TRUE(hit.found) << folder;
        EXPECT_EQ(hit.column, 6) << folder;
        EXPECT_GE(FindKey(bookData, lock ^ kDrawTag), 0) << folder;
        EXPECT_EQ(bookData.databaseKeys.size(), 3u) << folder;
    }
    std::filesystem::remove(dir_ / "book.sbk");
    std::filesystem::remove(dir_ / "book.4bk");
    LoadBook(bookData, dir_.string());
    EXPECT_EQ(TotalBookRecords(bookData), 0u);
    EXPECT_TRUE(bookData.databaseKeys.empty());
}

}  // namespace
}  // namespace trevalk::testing
