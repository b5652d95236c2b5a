/*
 * Reads the two book files into BookData: a table of 32-bit database words and 42 lists of book
 * records, one per move number. Each path-based loader reads the whole file and passes the bytes
 * to a byte-based loader, so the same parsing also serves bytes already read elsewhere. Every load
 * first empties what it rebuilds, then bumps the database revision or reindexes the lists, so
 * stale entries never survive a failed read. LoadCheckedBook reads the files through ReadDataFile
 * instead and marks a file Damaged when its contents fail to parse.
 */
#include "control/bookfiles.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/book.h"

namespace trevalk {
namespace {

// One byte of move number, then two 32-bit words.
constexpr size_t kBookRecordSize = 9;

// ok turns false only when the file cannot be opened or the stream reports bad(); reaching the end
// of the file is not an error here.
std::vector<unsigned char> ReadWholeFile(const std::string& path, bool& ok) {
    std::ifstream in(path, std::ios::binary);
    ok = static_cast<bool>(in);
    if (!ok) return {};
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)),
                                     std::istreambuf_iterator<char>());
    ok = !in.bad();
    return bytes;
}

// Shifting fixes the byte order, so the result is the same on any host.
uint32_t ReadLittleEndian32(const unsigned char* p) {
    return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

// The decimal text of a column field when it is a positive number made only of the
// digits 1..7; empty otherwise.
std::string BookDigits(int32_t field) {
    // Example: the field 4312 gives "4312", while 430 gives an empty string because it contains
    // '0'.
    if (field <= 0) return {};
    std::string digits = std::to_string(field);
    const bool valid =
        std::all_of(digits.begin(), digits.end(), [](char d) { return d >= '1' && d <= '7'; });
    return valid ? digits : std::string{};
}

}  // namespace

DatabaseLoadResult LoadDatabaseFile(BookData& bookData, const std::string& path) {
    bool ok = false;
    const std::vector<unsigned char> bytes = ReadWholeFile(path, ok);
    // An unreadable file still empties the table and bumps the revision, so no old keys stay in
    // use.
    if (!ok) {
        bookData.databaseKeys.clear();
        ++bookData.databaseRevision;
        return {};
    }
    return LoadDatabaseBytes(bookData, bytes.data(), bytes.size());
}

DatabaseLoadResult LoadDatabaseBytes(BookData& bookData, const unsigned char* bytes, size_t size) {
    DatabaseLoadResult result;
    auto& keys = bookData.databaseKeys;
    keys.clear();
    ++bookData.databaseRevision;
    // One to three trailing bytes that do not fill a word are ignored.
    const size_t words = size / 4;
    keys.reserve(words);
    for (size_t i = 0; i < words; ++i) keys.push_back(ReadLittleEndian32(&bytes[i * 4]));
    // std::is_sorted accepts equal neighbours, so duplicate words do not cause a refusal.
    if (!std::is_sorted(keys.begin(), keys.end())) {
        keys.clear();
        result.unsorted = true;
        return result;
    }
    keys.shrink_to_fit();
    result.loaded = true;
    result.words = keys.size();
    return result;
}

BookLoadResult LoadBookFile(BookData& bookData, const std::string& path) {
    bool ok = false;
    const std::vector<unsigned char> bytes = ReadWholeFile(path, ok);
    if (!ok) {
        for (auto& list : bookData.bookLists) list.clear();
        IndexBook(bookData);
        return {};
    }
    return LoadBookBytes(bookData, bytes.data(), bytes.size());
}

BookLoadResult LoadBookBytes(BookData& bookData, const unsigned char* bytes, size_t size) {
    BookLoadResult result;
    for (auto& list : bookData.bookLists) list.clear();
    result.loaded = true;
    size_t offset = 0;
    for (; offset + kBookRecordSize <= size; offset += kBookRecordSize) {
        const unsigned moveNumber = bytes[offset];
        // Reading the word as signed makes a field with its top bit set negative, and BookDigits
        // then rejects it.
        const int32_t field = static_cast<int32_t>(ReadLittleEndian32(&bytes[offset + 1]));
        const uint32_t key = ReadLittleEndian32(&bytes[offset + 5]);
        std::string digits = BookDigits(field);
        // Example: a first byte of 5 puts the record into bookLists[4].
        if (moveNumber < 1 || moveNumber > 42 || digits.empty()) {
            ++result.skipped;
            continue;
        }
        bookData.bookLists[moveNumber - 1].push_back(BookRecord{key, std::move(digits)});
        ++result.records;
    }
    // Example: with 20 bytes, records start at offsets 0 and 9, and the 2 bytes left over count as
    // one skipped record.
    if (offset < size) ++result.skipped;  // a record cut off at the end
    IndexBook(bookData);
    return result;
}

void LoadBook(BookData& bookData, const std::string& folder) {
    std::string prefix = folder;
    // An empty folder leaves bare file names, resolved against the working directory.
    if (!prefix.empty() && prefix.back() != '/') prefix += '/';
    LoadDatabaseFile(bookData, prefix + "book.4bk");
    LoadBookFile(bookData, prefix + "book.sbk");
}

void LoadCheckedBook(BookData& bookData, const std::string& folder, DataFileReport& report) {
    const auto bytesOf = [](const DataFile& file) {
        return reinterpret_cast<const unsigned char*>(file.bytes.data());
    };
    DataFile database = ReadDataFile(folder, "book.4bk");
    // LoadDatabaseBytes returns loaded false only for words that are not ascending.
    if (database.state == DataFileState::Good &&
        !LoadDatabaseBytes(bookData, bytesOf(database), database.bytes.size()).loaded)
        database.state = DataFileState::Damaged;  // not in ascending order
    // This also covers a file that was missing or failed its check, where nothing was loaded at
    // all.
    if (database.state != DataFileState::Good) {
        bookData.databaseKeys.clear();
        ++bookData.databaseRevision;
    }
    report.Add(database);

    DataFile book = ReadDataFile(folder, "book.sbk");
    if (book.state == DataFileState::Good) {
        const BookLoadResult loaded = LoadBookBytes(bookData, bytesOf(book), book.bytes.size());
        // A single skipped record marks the whole book Damaged, and the lists just built from it
        // are then cleared below.
        if (loaded.skipped != 0) book.state = DataFileState::Damaged;
    }
    if (book.state != DataFileState::Good) {
        for (auto& list : bookData.bookLists) list.clear();
        IndexBook(bookData);
    }
    report.Add(book);
}

}  // namespace trevalk
