// Texts of the search display that do not depend on the toolkit or the language: the
// figures of a search report as the window shows them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/searchreport.h"

namespace trevalk {

// "h:mm h ", "m:ss min " or "s,t s " for a duration in milliseconds.
std::string FormatElapsed(uint32_t ms);
// Two-digit text of 0..99.
std::string TwoDigits(uint32_t n);
// The principal-variation line: label, a blank, then the columns, each followed by a
// blank.
std::string PrincipalVariationText(const std::vector<int32_t>& columns, const std::string& label);
// "D.S/M" (depth, root moves searched, deepest ply), or "D/M" when the moves are not
// counted.
std::string DepthText(const SearchReport& report);
// Thousands of nodes.
std::string KiloNodesText(uint64_t nodes);
// Thousands of nodes per second (nodes per millisecond), 0 before the first millisecond.
std::string SpeedText(uint64_t nodes, uint32_t ms);
// The filling of the transposition table in percent, "NN%".
std::string TableFillText(uint32_t permille);

}  // namespace trevalk
