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

std::string PrincipalVariationText(const std::vector<int32_t>& columns, const std::string& label) {
    std::string text = label + " ";
    for (const int32_t column : columns) text += std::to_string(column) + " ";
    return text;
}

std::string DepthText(const SearchReport& report) {
    std::string text = std::to_string(report.depth);
    if (report.searchedCount >= 0) {
        text += '.';
        text += std::to_string(report.searchedCount);
    }
    text += '/';
    text += std::to_string(report.maxDepth);
    return text;
}

std::string KiloNodesText(uint64_t nodes) {
    return std::to_string(nodes / 1000);
}

std::string SpeedText(uint64_t nodes, uint32_t ms) {
    return std::to_string(ms > 0 ? nodes / ms : 0);
}

std::string TableFillText(uint32_t permille) {
    return std::to_string(permille / 10) + "%";
}

}  // namespace trevalk
