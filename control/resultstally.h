// The tally of the person's results against the computer, per strength level and per the
// person's colour: games won, drawn and lost. It is kept in the settings file as one key
// per level and colour ("Stufe3Gelb=5 1 2": won, drawn, lost); a missing or damaged value
// counts as no games.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "control/levels.h"

namespace trevalk {

struct ResultCounts {
    int won = 0;
    int drawn = 0;
    int lost = 0;
    bool operator==(const ResultCounts&) const = default;
};

enum class GameResult { Won, Drawn, Lost };

class ResultsTally {
  public:
    // The settings file's section of the tally.
    static constexpr const char* kSection = "Statistik";

    // A game the person played against the computer at level (1..kLevelCount) ended;
    // personYellow: the person's colour. A level outside the table is not counted.
    void Record(int level, bool personYellow, GameResult result);
    ResultCounts Counts(int level, bool personYellow) const;
    bool Empty() const;
    void Reset() { counts_ = {}; }

    // The settings key of a level and colour, and its value; Read takes a value back (a
    // damaged one counts as no games).
    static std::string Key(int level, bool personYellow);
    std::string Value(int level, bool personYellow) const;
    void Read(int level, bool personYellow, std::string_view value);

  private:
    static bool Valid(int level) { return level >= 1 && level <= kLevelCount; }
    std::array<std::array<ResultCounts, 2>, kLevelCount> counts_{};
};

}  // namespace trevalk
