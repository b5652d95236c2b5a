#include "control/datafiles.h"

#include <nettle/sha2.h>

#include <algorithm>
#include <array>

#include "control/regularfile.h"

namespace trevalk {

std::string Sha256Hex(std::string_view bytes) {
    sha256_ctx context;
    sha256_init(&context);
    sha256_update(&context, bytes.size(), reinterpret_cast<const uint8_t*>(bytes.data()));
    std::array<uint8_t, SHA256_DIGEST_SIZE> digest{};
    sha256_digest(&context, digest.size(), digest.data());
    static constexpr char kHex[] = "0123456789abcdef";
    std::string hex;
    hex.reserve(digest.size() * 2);
    for (const uint8_t b : digest) {
        hex += kHex[b >> 4];
        hex += kHex[b & 15];
    }
    return hex;
}

const ShippedFile* FindShippedFile(std::string_view name) {
    const auto files = ShippedDataFiles();
    const auto found = std::find_if(files.begin(), files.end(),
                                    [&](const ShippedFile& f) { return f.name == name; });
    return found == files.end() ? nullptr : &*found;
}

DataFile ReadDataFile(const std::filesystem::path& folder, std::string_view name) {
    DataFile file;
    file.name = std::string(name);
    switch (ReadRegularFile((folder / file.name).string(), file.bytes)) {
        case FileStatus::Ok:
            break;
        case FileStatus::Missing:
            file.state = DataFileState::Missing;
            return file;
        case FileStatus::NotRegular:
            file.state = DataFileState::NotRegular;
            return file;
        default:
            file.state = DataFileState::Unreadable;
            return file;
    }
    file.state = DataFileState::Good;
    if (const ShippedFile* shipped = FindShippedFile(name)) {
        if (file.bytes.size() != shipped->size)
            file.state = DataFileState::WrongSize;
        else if (Sha256Hex(file.bytes) != shipped->sha256)
            file.state = DataFileState::Damaged;
    }
    return file;
}

void DataFileReport::Add(const DataFile& file) {
    if (file.state == DataFileState::Good) return;
    DataFile entry;
    entry.name = file.name;
    entry.state = file.state;
    bad.push_back(std::move(entry));
}

std::string_view DataFileStateText(DataFileState state) {
    switch (state) {
        case DataFileState::Good:
            return "good";
        case DataFileState::Missing:
            return "missing";
        case DataFileState::NotRegular:
            return "not a regular file";
        case DataFileState::Unreadable:
            return "cannot be read";
        case DataFileState::WrongSize:
            return "has the wrong size (cut or damaged)";
        case DataFileState::Damaged:
            return "is damaged (its checksum differs from the shipped file's)";
    }
    return "";
}

std::string_view DataFileLeftOutText(std::string_view name) {
    if (name == "book.sbk") return "left out: no opening book";
    if (name == "book.4bk") return "left out: no eight-piece database (proofs take longer)";
    if (name == "proof.4bk") return "left out: the proofs search on below it (slower)";
    if (name == "lang.cfg") return "the texts built into the program are used";
    return "left out: drawn plainly";
}

std::string DataFileReportText(const DataFileReport& report) {
    std::string text;
    for (const DataFile& file : report.bad) {
        text += file.name;
        text += ": ";
        text += DataFileStateText(file.state);
        text += "; ";
        text += DataFileLeftOutText(file.name);
        text += '\n';
    }
    return text;
}

}  // namespace trevalk
