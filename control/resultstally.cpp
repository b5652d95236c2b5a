/*
 * Keeps the won, drawn and lost counts in a table indexed by level minus one and by colour (yellow
 * 0, red 1). Record and Read write it; Counts and Value read it; Key and Value turn it into
 * settings text, and Read parses that back. A level outside 1..kLevelCount is ignored on writes
 * and reads as zero counts.
 */
#include "control/resultstally.h"

#include <charconv>

namespace trevalk {
namespace {

// A count from the front of text, skipping blanks before it; false without one.
bool ReadCount(std::string_view& text, int& count) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), count);
    // A negative count or one too large for int fails here, so "5 -1 2" reads as no games.
    if (error != std::errc() || count < 0) return false;
    text.remove_prefix(static_cast<size_t>(end - text.data()));
    return true;
}

}  // namespace

void ResultsTally::Record(int level, bool personYellow, GameResult result) {
    if (!Valid(level)) return;
    ResultCounts& counts = counts_[static_cast<size_t>(level - 1)][personYellow ? 0 : 1];
    (result == GameResult::Won    ? counts.won
     : result == GameResult::Lost ? counts.lost
                                  : counts.drawn) += 1;
}

ResultCounts ResultsTally::Counts(int level, bool personYellow) const {
    if (!Valid(level)) return {};
    return counts_[static_cast<size_t>(level - 1)][personYellow ? 0 : 1];
}

bool ResultsTally::Empty() const {
    for (const auto& level : counts_)
        for (const ResultCounts& counts : level)
            if (counts != ResultCounts{}) return false;
    return true;
}

std::string ResultsTally::Key(int level, bool personYellow) {
    return "Stufe" + std::to_string(level) + (personYellow ? "Gelb" : "Rot");
}

std::string ResultsTally::Value(int level, bool personYellow) const {
    // Written as won, drawn, lost: the order Read expects.
    const ResultCounts counts = Counts(level, personYellow);
    return std::to_string(counts.won) + " " + std::to_string(counts.drawn) + " " +
           std::to_string(counts.lost);
}

void ResultsTally::Read(int level, bool personYellow, std::string_view value) {
    if (!Valid(level)) return;
    ResultCounts counts;
    while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
    // With trailing blanks trimmed, "5 1 2 " is accepted, but a fourth number or stray text such
    // as "5 1 2x" zeroes all three counts.
    if (!ReadCount(value, counts.won) || !ReadCount(value, counts.drawn) ||
        !ReadCount(value, counts.lost) || !value.empty())
        counts = {};
    counts_[static_cast<size_t>(level - 1)][personYellow ? 0 : 1] = counts;
}

}  // namespace trevalk
