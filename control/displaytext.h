// Texts of the search display that do not depend on the toolkit.
#pragma once

#include <cstdint>
#include <string>

#include "engine/engine.h"
#include "control/searchui.h"

namespace trevalk {

// "h:mm h ", "m:ss min " or "s,t s " for a duration in milliseconds.
std::string FormatElapsed(uint32_t ms);
// Two-digit text of 0..99.
std::string TwoDigits(uint32_t n);
// The principal-variation line: label, a blank, then the columns of the first line of
// the principal-variation table, each followed by a blank.
std::string PrincipalVariationText(const SearchTables& tables, const std::string& label);
// The filling of the transposition table in percent, "NN%".
std::string HashFillText(const TranspositionTable& tt);
// Seven texts of one blank each: empties the search display.
SearchInfo BlankSearchInfo();

}  // namespace trevalk
