#include "settings/inifile.h"

#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace trevalk {
namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Unicode code points of the bytes 0x80..0x9F in Windows-1252; 0 where it has none.
constexpr char32_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

bool IsValidUtf8(std::string_view bytes) {
    size_t i = 0;
    while (i < bytes.size()) {
        const auto c = static_cast<unsigned char>(bytes[i]);
        size_t extra = 0;
        char32_t code = 0;
        if (c < 0x80) {
            ++i;
            continue;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            code = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            code = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        if (i + extra >= bytes.size()) return false;
        for (size_t k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values beyond Unicode are not UTF-8.
        static constexpr char32_t kSmallest[4] = {0, 0x80, 0x800, 0x10000};
        if (code < kSmallest[extra] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += extra + 1;
    }
    return true;
}

void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string_view Trim(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && blank(text.front())) text.remove_prefix(1);
    while (!text.empty() && blank(text.back())) text.remove_suffix(1);
    return text;
}

bool SameName(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The section name of a line "[name]", or nullopt for any other line.
std::optional<std::string_view> SectionOf(std::string_view line) {
    line = Trim(line);
    if (line.size() < 2 || line.front() != '[') return std::nullopt;
    const size_t close = line.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(1, close - 1));
}

// The key of a line "key=value", or nullopt for any other line (comments included).
std::optional<std::string_view> KeyOf(std::string_view line) {
    line = Trim(line);
    if (line.empty() || line.front() == ';' || line.front() == '#' || line.front() == '[')
        return std::nullopt;
    const size_t equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return Trim(line.substr(0, equals));
}

// Windows-1252 bytes of UTF-8 text (the inverse of the decoding above); nullopt when
// the code page lacks one of its characters.
std::optional<std::string> EncodeAnsi(std::string_view text) {
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        size_t extra = c < 0x80 ? 0 : (c & 0xE0) == 0xC0 ? 1 : (c & 0xF0) == 0xE0 ? 2 : 3;
        char32_t code = extra == 0   ? c
                        : extra == 1 ? (c & 0x1F)
                        : extra == 2 ? (c & 0x0F)
                                     : (c & 0x07);
        for (size_t k = 1; k <= extra && i + k < text.size(); ++k)
            code = (code << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
        i += extra + 1;
        if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) {
            out += static_cast<char>(code);
            continue;
        }
        std::optional<char> byte;
        for (int k = 0; k < 32; ++k) {
            const char32_t mapped = kCp1252High[k] == 0 ? char32_t(0x80 + k) : kCp1252High[k];
            if (mapped == code) byte = static_cast<char>(0x80 + k);
        }
        if (!byte) return std::nullopt;
        out += *byte;
    }
    return out;
}

}  // namespace

std::string DecodeAnsiOrUtf8(std::string_view bytes) {
    if (IsValidUtf8(bytes)) return std::string(bytes);
    std::string out;
    out.reserve(bytes.size() + bytes.size() / 4);
    for (const char byte : bytes) {
        const auto c = static_cast<unsigned char>(byte);
        if (c < 0x80) {
            out += byte;
        } else if (c < 0xA0) {
            // The five bytes without a character keep their C1 code, as Windows reads
            // them, so that writing the file back gives the same bytes.
            const char32_t code = kCp1252High[c - 0x80];
            AppendUtf8(out, code == 0 ? char32_t{c} : code);
        } else {
            AppendUtf8(out, c);
        }
    }
    return out;
}

std::optional<int32_t> ParseDecimal(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return std::nullopt;
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

IniFile::IniFile() = default;
IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

bool IniFile::Load(const std::string& path) {
    return LoadFile(path) == FileStatus::Ok;
}

FileStatus IniFile::LoadFile(const std::string& path) {
    std::string bytes;
    const FileStatus status = ReadRegularFile(path, bytes);
    LoadText(bytes);
    return status;
}

void IniFile::LoadText(std::string_view text) {
    byteOrderMark_.clear();
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) {
        byteOrderMark_ = kByteOrderMark;
        text.remove_prefix(kByteOrderMark.size());
    }
    const std::string decoded = DecodeAnsiOrUtf8(text);
    ansi_ = decoded != text;
    lines_.clear();
    size_t start = 0;
    while (start < decoded.size()) {
        const size_t end = decoded.find_first_of("\r\n", start);
        Line line;
        line.text = decoded.substr(start, end == std::string::npos ? end : end - start);
        if (end == std::string::npos) {
            start = decoded.size();
        } else {
            const size_t length = decoded.compare(end, 2, "\r\n") == 0 ? 2 : 1;
            line.end = decoded.substr(end, length);
            start = end + length;
        }
        lines_.push_back(std::move(line));
    }
    // New lines end as the file's first "\r\n" or "\n"; a lone "\r" only in a file that
    // has no other (put before an empty line ending "\n" it would make one "\r\n").
    newline_ = "\n";
    for (const Line& line : lines_) {
        if (line.end == "\r") newline_ = "\r";
        if (line.end == "\r\n" || line.end == "\n") {
            newline_ = line.end == "\n" ? "\n" : "\r\n";
            break;
        }
    }
}

std::optional<size_t> IniFile::FindLine(std::string_view section, std::string_view key) const {
    section = Trim(section);
    key = Trim(key);
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionOf(lines_[i].text)) {
            inSection = SameName(*name, section);
        } else if (inSection) {
            const auto name = KeyOf(lines_[i].text);
            if (name && SameName(*name, key)) return i;
        }
    }
    return std::nullopt;
}

bool IniFile::HasSection(std::string_view section) const {
    section = Trim(section);
    for (const Line& line : lines_)
        if (const auto name = SectionOf(line.text); name && SameName(*name, section)) return true;
    return false;
}

std::optional<std::string> IniFile::Find(std::string_view section, std::string_view key) const {
    const auto index = FindLine(section, key);
    if (!index) return std::nullopt;
    const std::string& line = lines_[*index].text;
    std::string_view text = Trim(std::string_view(line).substr(line.find('=') + 1));
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"')
        text = text.substr(1, text.size() - 2);
    if (text.size() > kMaxValueLength) {
        text = text.substr(0, kMaxValueLength);
        // Never cut a UTF-8 sequence in half.
        while (!text.empty() && (static_cast<unsigned char>(text.back()) & 0xC0) == 0x80)
            text.remove_suffix(1);
        if (!text.empty() && static_cast<unsigned char>(text.back()) >= 0xC0) text.remove_suffix(1);
    }
    return std::string(text);
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback) const {
    auto value = Find(section, key);
    return value ? *value : std::string(fallback);
}

int32_t IniFile::ReadInteger(std::string_view section, std::string_view key,
                             int32_t fallback) const {
    const auto value = Find(section, key);
    if (!value) return fallback;
    return ParseDecimal(*value).value_or(fallback);
}

bool IniFile::ReadBool(std::string_view section, std::string_view key, bool fallback) const {
    return ReadInteger(section, key, fallback ? 1 : 0) != 0;
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
    // Text is held as UTF-8; other bytes are taken as Windows-1252, as a file's are.
    std::string line = std::string(Trim(key)) + "=" + DecodeAnsiOrUtf8(value);
    for (char& c : line)
        if (c == '\r' || c == '\n') c = ' ';
    if (const auto index = FindLine(section, key)) {
        lines_[*index].text = std::move(line);
        return;
    }
    // A new key goes after the last line that is not blank in the first section of that
    // name: the reader meets no other line of the key before it.
    std::optional<size_t> lastEntry;
    bool inSection = false;
    for (size_t i = 0; i < lines_.size(); ++i) {
        if (const auto name = SectionOf(lines_[i].text)) {
            if (inSection) break;
            inSection = SameName(*name, Trim(section));
        }
        if (inSection && !Trim(lines_[i].text).empty()) lastEntry = i;
    }
    if (lastEntry) {
        InsertLine(*lastEntry + 1, std::move(line));
        return;
    }
    std::string header(1, '[');
    header.append(Trim(section)).append(1, ']');
    for (char& c : header)
        if (c == '\r' || c == '\n') c = ' ';
    InsertLine(lines_.size(), std::move(header));
    InsertLine(lines_.size(), std::move(line));
}

void IniFile::InsertLine(size_t at, std::string text) {
    if (at > 0 && lines_[at - 1].end.empty()) lines_[at - 1].end = newline_;
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(at),
                  Line{std::move(text), std::string(newline_)});
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int32_t value) {
    WriteString(section, key, std::to_string(value));
}

void IniFile::WriteBool(std::string_view section, std::string_view key, bool value) {
    WriteString(section, key, value ? "1" : "0");
}

std::string IniFile::Text() const {
    std::string text;
    for (const Line& line : lines_) text.append(line.text).append(line.end);
    // A file read as Windows-1252 stays in that code page, unless a written value needs
    // a character it lacks: then the whole file becomes UTF-8, which keeps what every
    // line says (a "?" in its place would change the value).
    std::string bytes = byteOrderMark_;
    const std::optional<std::string> ansi = ansi_ ? EncodeAnsi(text) : std::nullopt;
    // Code-page bytes that happen to form valid UTF-8 ("\xDD\x81") would be read back as
    // UTF-8, as other text: such a file is written as UTF-8, which reads back the same.
    const bool readsBackAsAnsi = ansi && (*ansi == text || DecodeAnsiOrUtf8(*ansi) != *ansi);
    bytes.append(readsBackAsAnsi ? *ansi : text);
    return bytes;
}

bool IniFile::Save(const std::string& path) const {
    return SaveFile(path) == FileStatus::Ok;
}

FileStatus IniFile::SaveFile(const std::string& path) const {
    return ReplaceFile(path, Text());
}

}  // namespace trevalk
