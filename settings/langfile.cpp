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

std::string HashSizeCaption(std::string_view prefix, uint64_t entries) {
    const uint64_t megabytes = entries * 8 / 1048576;
    return std::string(prefix) + (megabytes == 0 ? " 0,5 MB" : std::to_string(megabytes) + " MB");
}

}  // namespace trevalk
