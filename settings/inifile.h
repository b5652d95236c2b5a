// An INI file as the Windows profile functions see it, on top of SimpleIni: section and
// key names compared without case, blanks around a value trimmed, a value in double
// quotes read without them, at most 2047 characters of a value used. A write changes
// the one line of its key (or adds it) and keeps every other line of the file as it was,
// also lines the reader does not understand.
//
// Text is held as UTF-8: a file whose bytes are not valid UTF-8 is read as Windows-1252
// (the code page of the language files users already have).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevalk {

// The text of bytes as UTF-8: unchanged when they are valid UTF-8, else converted from
// Windows-1252 (the five bytes that code page leaves undefined keep their C1 codes).
std::string DecodeAnsiOrUtf8(std::string_view bytes);

class IniFile {
public:
    static constexpr size_t kMaxValueLength = 2047;

    IniFile();
    ~IniFile();
    IniFile(IniFile&&) noexcept;
    IniFile& operator=(IniFile&&) noexcept;

    // Reads path. A missing or unreadable file gives an empty document: every read then
    // answers its default. False when the file could not be read.
    bool Load(const std::string& path);
    // Takes the document from text (bytes as a file would hold them).
    void LoadText(std::string_view text);

    // The value of key in section, or nullopt when either is missing.
    std::optional<std::string> Find(std::string_view section, std::string_view key) const;
    std::string ReadString(std::string_view section, std::string_view key,
                           std::string_view fallback) const;
    // A decimal integer (an optional sign and digits, nothing else); fallback for a
    // missing key or a value that is no such number (or does not fit 32 bits).
    int32_t ReadInteger(std::string_view section, std::string_view key, int32_t fallback) const;
    // Booleans are stored as integers: any non-zero number is true.
    bool ReadBool(std::string_view section, std::string_view key, bool fallback) const;

    // Sets key in section: replaces the key's first line in place, or adds a line after
    // the last entry of the section, or adds the section at the end of the file.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The document as it would be written.
    std::string Text() const;
    // Writes the document to path through a temporary file beside it that is then
    // renamed over the old file: a failed write leaves the old file as it was. False on
    // any failure.
    bool Save(const std::string& path) const;

private:
    void Parse() const;

    std::vector<std::string> lines_;
    std::string newline_ = "\n";
    bool ansi_ = false;  // read as Windows-1252, written back in it
    struct Parsed;
    mutable std::unique_ptr<Parsed> parsed_;
};

// Parses a decimal integer the way ReadInteger does; nullopt when it is none.
std::optional<int32_t> ParseDecimal(std::string_view text);

}  // namespace trevalk
