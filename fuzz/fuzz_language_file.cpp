// The language file: the list of languages and every language's texts, and the hash-size
// caption with the texts read.
#include <cstdint>
#include <string>

#include "settings/inifile.h"
#include "settings/langfile.h"

using namespace trevalk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    IniFile file;
    file.LoadText(std::string_view(reinterpret_cast<const char*>(data), size));
    std::vector<std::string> names = LanguageNames(file);
    names.push_back("Deutsch");
    names.push_back("");
    for (const std::string& name : names) {
        const std::vector<std::string> texts = LoadLanguageTexts(file, name);
        if (texts.size() != kControlKeys.size()) __builtin_trap();
        HashSizeCaption(texts.empty() ? "" : texts.front(), uint64_t{1} << (size % 30));
    }
    return 0;
}
