// The shipped data files and their check. The build lists every file of data/ with its
// size and SHA-256 checksum (the manifest, compiled into the programs); at start each
// book, database, language and picture file is read and compared with its entry, so that
// a damaged, cut or replaced file is named and left out instead of giving wrong answers.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace trevalk {

struct ShippedFile {
    std::string_view name;    // the file's name in the data folder
    uint64_t size;            // bytes
    std::string_view sha256;  // lower-case hex
};

// Every file of the data folder as the build found it.
std::span<const ShippedFile> ShippedDataFiles();
// The entry of name, or nullptr.
const ShippedFile* FindShippedFile(std::string_view name);
// The bytes of the language file as shipped (a damaged lang.cfg is replaced by them).
std::string_view ShippedLanguageFile();

// The SHA-256 checksum of bytes, lower-case hex.
std::string Sha256Hex(std::string_view bytes);

enum class DataFileState {
    Good,
    Missing,     // not there
    NotRegular,  // a folder, FIFO or device in its place
    Unreadable,  // could not be read
    WrongSize,   // cut or grown
    Damaged,     // the right size but other bytes (its checksum differs)
};

struct DataFile {
    std::string name;
    DataFileState state = DataFileState::Missing;
    std::string bytes;  // the file's bytes when it could be read (also when damaged)
};

// Reads folder/name and compares it with the manifest. A name the manifest lacks is
// Good when it can be read.
DataFile ReadDataFile(const std::filesystem::path& folder, std::string_view name);

// The files of one check that were not Good, for one message.
struct DataFileReport {
    std::vector<DataFile> bad;  // bytes are not kept here
    void Add(const DataFile& file);
    bool Empty() const { return bad.empty(); }
};

// What a state means for a person, in English (the command-line programs' messages).
std::string_view DataFileStateText(DataFileState state);
// What the programs do without a bad file, in English: "played without the opening book".
std::string_view DataFileLeftOutText(std::string_view name);
// The report as lines "NAME: what is wrong" (English), one per file.
std::string DataFileReportText(const DataFileReport& report);

}  // namespace trevalk
