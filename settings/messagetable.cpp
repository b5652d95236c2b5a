#include "settings/messagetable.h"

namespace trevalk {
namespace {

std::array<std::string, kMessageCount> messageTexts;

const std::string kNoText;

}  // namespace

int MessageIndex(std::string_view key) {
    for (size_t i = 0; i < kMessageCount; ++i)
        if (kMessageKeys[i] == key) return static_cast<int>(i);
    return -1;
}

const std::string& MessageText(std::string_view key) {
    const int index = MessageIndex(key);
    return index < 0 ? kNoText : messageTexts[static_cast<size_t>(index)];
}

bool StoreLoadedText(std::string_view key, std::string_view text) {
    const int index = MessageIndex(key);
    if (index < 0) return false;
    std::string value(text);
    if (key == "_winwith" || key == "_mymove") value += ' ';
    if (key == "_book" || key == "_Hauptvariante") value.insert(value.begin(), ' ');
    messageTexts[static_cast<size_t>(index)] = std::move(value);
    return true;
}

void ClearMessageTexts() {
    for (std::string& text : messageTexts) text.clear();
}

}  // namespace trevalk
