// Loading the opening book ("book.sbk") and the eight-piece database ("book.4bk").
//
// book.sbk: 9-byte records, no header, little-endian:
//   byte 0     move number to be played in the position, 1..42 (pieces + 1)
//   bytes 1-4  signed 32-bit: the book columns as a decimal number, a digit 1..7 each
//   bytes 5-8  unsigned 32-bit: lockKey of the position
// A record with move number n goes to bookLists[n - 1], in file order.
//
// book.4bk: unsigned 32-bit little-endian words, no header, ascending: each the lockKey
// of an eight-piece position (or of its mirror image) XORed with the tag of its result.
#pragma once

#include <cstddef>
#include <string>

#include "control/datafiles.h"
#include "engine/book.h"

namespace trevalk {

struct DatabaseLoadResult {
    bool loaded = false;    // the file was read and is usable
    bool unsorted = false;  // the file was refused because its words are not ascending
    size_t words = 0;       // words in the table afterwards
};

struct BookLoadResult {
    bool loaded = false;  // the file was read
    size_t records = 0;   // records taken into the lists
    size_t skipped = 0;   // damaged records left out
};

// Reads every complete 4-byte word of the file into the database table. A file that
// cannot be read, or whose words are not in ascending order, leaves the table empty.
DatabaseLoadResult LoadDatabaseFile(BookData& bookData, const std::string& path);

// Rebuilds the 42 book lists from the file. Records with a move number outside 1..42,
// a column field that is not made of the digits 1..7, or cut off at the end of the file
// are skipped; the rest loads. A missing file leaves the lists empty.
BookLoadResult LoadBookFile(BookData& bookData, const std::string& path);

// The same from the bytes of a file already read.
DatabaseLoadResult LoadDatabaseBytes(BookData& bookData, const unsigned char* bytes, size_t size);
BookLoadResult LoadBookBytes(BookData& bookData, const unsigned char* bytes, size_t size);
// Loads "book.4bk" and "book.sbk" from folder (the program's folder). Missing files are
// silent: no book moves, no database values.
void LoadBook(BookData& bookData, const std::string& folder);

// Loads "book.4bk" and "book.sbk" from the program's data folder after checking each
// against the manifest of the shipped files (size, checksum, ascending words): a file that
// is missing or fails the check is left out (no database values, or no book moves, so that
// no column is taken from it unproven) and added to report.
void LoadCheckedBook(BookData& bookData, const std::string& folder, DataFileReport& report);

}  // namespace trevalk
