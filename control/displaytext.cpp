#include "control/displaytext.h"


namespace trevalk {

std::string TwoDigits(uint32_t n) {
    std::string text = std::to_string(n);
    if (n < 10) text.insert(text.begin(), '0');
    return text;
}

std::string FormatElapsed(uint32_t ms) {
    const uint32_t h = ms / 3600000;
    const uint32_t m = (ms % 3600000) / 60000;
    const uint32_t s = (ms % 60000) / 1000;
    const uint32_t t = (ms % 1000) / 100;
    if (h > 0) return std::to_string(h) + ":" + TwoDigits(m) + " h ";
    if (m > 0) return std::to_string(m) + ":" + TwoDigits(s) + " min ";
    return std::to_string(s) + "," + std::to_string(t) + " s ";
}

std::string PrincipalVariationText(const SearchTables& tables, const std::string& label) {
    std::string text = label + " ";
    for (int j = 0; j < kMaxPly && tables.pvTable[0][j] != 0; ++j)
        text += std::to_string(tables.pvTable[0][j]) + " ";
    return text;
}

std::string HashFillText(const TranspositionTable& tt) {
    return std::to_string(uint64_t{tt.hashFill} * 100 / tt.hashSize) + "%";
}

SearchInfo BlankSearchInfo() { return {" ", " ", " ", " ", " ", " ", " "}; }

}  // namespace trevalk
