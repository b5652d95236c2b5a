#include "settings/langfile.h"

#include <algorithm>
#include <cctype>

#include "settings/inifile.h"
#include "settings/messagetable.h"

namespace trevalk {

std::string ControlKeyName(const ControlKey& key) {
    return std::string(key.control) + (key.property == ControlText::Caption ? "Caption" : "Hint");
}

std::vector<std::string> LanguageNames(const IniFile& file) {
    std::vector<std::string> names;
    for (int n = 1;; ++n) {
        const std::string name =
            file.ReadString("languages", "lang" + std::to_string(n), kMissingText);
        if (name == kMissingText) break;
        if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
    }
    return names;
}

std::vector<std::string> LoadLanguageTexts(const IniFile& file, std::string_view name) {
    for (const std::string_view key : kMessageKeys)
        StoreLoadedText(key, file.ReadString(name, key, kMissingText));
    std::vector<std::string> texts;
    texts.reserve(kControlKeys.size());
    for (const ControlKey& key : kControlKeys)
        texts.push_back(file.ReadString(name, ControlKeyName(key), kMissingText));
    return texts;
}

std::string UsableLanguage(const IniFile& file, const std::string& name) {
    // The list of languages is no language.
    const auto usable = [&file](const std::string& language) {
        std::string lower = language;
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return lower != "languages" && file.HasSection(language);
    };
    if (usable(name)) return name;
    if (usable("Deutsch")) return "Deutsch";
    for (const std::string& listed : LanguageNames(file))
        if (usable(listed)) return listed;
    return name;
}

namespace {

// The lines of text without their ends ("\r\n", "\n" or a lone "\r").
std::vector<std::string_view> LinesOf(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t end = text.find_first_of("\r\n");
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        const size_t length = text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        text.remove_prefix(end + length);
    }
    return lines;
}

// Does text still hold every line of the shipped file, in its order, whole (a last line
// cut off from its end is not)? Lines added between them are a person's own (a new
// language, its entry in the list); the code page and the kind of line end may differ.
bool KeepsShippedLines(std::string_view shippedBytes, std::string_view bytes) {
    const std::string shipped = DecodeAnsiOrUtf8(shippedBytes);
    const std::string text = DecodeAnsiOrUtf8(bytes);
    if (text.empty() || (text.back() != '\n' && text.back() != '\r')) return false;
    if (text.size() >= 2 && text.back() == '\r' && shipped.size() >= 2 &&
        shipped.compare(shipped.size() - 2, 2, "\r\n") == 0)
        return false;  // "\r\n" cut to "\r"
    const std::vector<std::string_view> want = LinesOf(shipped);
    const std::vector<std::string_view> have = LinesOf(text);
    size_t next = 0;
    for (const std::string_view line : have)
        if (next < want.size() && line == want[next]) ++next;
    return next == want.size();
}

}  // namespace

DataFileState LoadLanguageFile(const std::string& folder, IniFile& file) {
    const DataFile read = ReadDataFile(folder, "lang.cfg");
    if (read.state == DataFileState::Good ||
        ((read.state == DataFileState::WrongSize || read.state == DataFileState::Damaged) &&
         KeepsShippedLines(ShippedLanguageFile(), read.bytes))) {
        file.LoadText(read.bytes);
        return DataFileState::Good;
    }
    // Missing, cut or changed where the shipped texts are: the copy built into the
    // program says what the shipped file said.
    file.LoadText(ShippedLanguageFile());
    return read.state;
}

std::string DesktopLanguage(const IniFile& file,
                            const std::function<const char*(const char*)>& environment) {
    // "en_GB.UTF-8@euro" -> "en"; "C" and "POSIX" name no language.
    const auto code = [](std::string_view locale) {
        locale = locale.substr(0, locale.find_first_of("_.@"));
        std::string lower(locale);
        for (char& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return lower == "c" || lower == "posix" ? std::string{} : lower;
    };
    std::vector<std::string> wanted;
    if (const char* list = environment("LANGUAGE")) {
        std::string_view rest = list;
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            wanted.push_back(code(rest.substr(0, colon)));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
        }
    }
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = environment(variable);
        if (value != nullptr && *value != '\0') {
            wanted.push_back(code(value));
            break;
        }
    }
    const std::vector<std::string> names = LanguageNames(file);
    for (const std::string& language : wanted) {
        if (language.empty()) continue;
        for (const std::string& name : names)
            if (code(file.ReadString(name, "Locale", "")) == language) return name;
    }
    return "Deutsch";
}

std::string HashSizeCaption(std::string_view prefix, uint64_t entries) {
    const uint64_t megabytes = entries * 8 / 1048576;
    return std::string(prefix) + (megabytes == 0 ? " 0,5 MB" : std::to_string(megabytes) + " MB");
}

}  // namespace trevalk
