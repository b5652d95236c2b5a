// An INI file as the Windows profile functions see it: section and key names compared
// without case, blanks around a value trimmed, a value in double quotes read without them,
// at most 2047 characters of a value used. A write changes the one line of its key (or
// adds it) and keeps every other line of the file as it was, also lines the reader does
// not understand.
//
// Reading and writing share one model of the file's lines, so a write always changes the
// line the next read takes. A line ends at "\r\n", "\n" or a lone "\r", and each line
// keeps its own ending; a UTF-8 byte-order mark is kept in front of the first line. Any
// other byte (a NUL too) is part of its line. A line "[name]" (text after the "]" is
// ignored) starts a section; "key=value" is an entry; any other line ("[x" without "]",
// comments starting with ";" or "#", text without "=") is kept and read as nothing. When
// a section name appears more than once, its entries are looked up in file order.
//
// Text is held as UTF-8: a file whose bytes are not valid UTF-8 is read as Windows-1252
// (the code page of the language files users already have) and written back in it; only
// when a written value holds a character that code page lacks is the file written as
// UTF-8 instead.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "control/regularfile.h"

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

    // Reads path. A missing or unreadable file, or one that is not a regular file (a FIFO
    // is never waited on), gives an empty document: every read then answers its default.
    // False when the file could not be read.
    bool Load(const std::string& path);
    FileStatus LoadFile(const std::string& path);
    // Takes the document from text (bytes as a file would hold them).
    void LoadText(std::string_view text);

    // Is there a line "[section]" (name compared without case)?
    bool HasSection(std::string_view section) const;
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
    // the last entry of the section, or adds the section at the end of the file. A line
    // break in value becomes a blank (it would start a new line); a value that is not
    // UTF-8 is taken as Windows-1252.
    void WriteString(std::string_view section, std::string_view key, std::string_view value);
    void WriteInteger(std::string_view section, std::string_view key, int32_t value);
    void WriteBool(std::string_view section, std::string_view key, bool value);

    // The bytes of the document as they would be written.
    std::string Text() const;
    // Writes the document to path through a temporary file beside it that is then
    // renamed over the old file: a failed write leaves the old file as it was. The file
    // keeps its permissions, a symbolic link stays and its target is written, and a file
    // that may not be written is left alone (control/regularfile.h). False on any failure.
    bool Save(const std::string& path) const;
    FileStatus SaveFile(const std::string& path) const;

  private:
    struct Line {
        std::string text;  // UTF-8, without the line end
        std::string end;   // "\r\n", "\n", "\r", or empty for a last line without one
    };
    // The index of the line that holds key in section, if any.
    std::optional<size_t> FindLine(std::string_view section, std::string_view key) const;
    // Inserts a line before index at; the line before it gets an end if it had none.
    void InsertLine(size_t at, std::string text);

    std::string byteOrderMark_;
    std::vector<Line> lines_;
    std::string_view newline_ = "\n";  // the end of new lines (a literal)
    bool ansi_ = false;                // read as Windows-1252, written back in it
};

// Parses a decimal integer the way ReadInteger does; nullopt when it is none.
std::optional<int32_t> ParseDecimal(std::string_view text);

}  // namespace trevalk
