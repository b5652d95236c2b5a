// The threats of a position: the empty squares where a disc of yellow or red would
// complete four in a row. Which row a threat stands on decides many endgames: with the
// rows counted from the bottom, yellow (who moves first) profits from threats on odd rows
// and red from threats on even rows, since in a filling board the odd squares fall to
// yellow and the even ones to red.
#pragma once

#include <string_view>
#include <vector>

namespace trevalk {

struct Threat {
    int column = 0;       // 1..7, left to right
    int row = 0;          // 1..6, counted from the bottom
    bool yellow = false;  // a yellow disc here completes four
    bool red = false;     // a red disc here completes four (both can hold)
    bool OddRow() const { return row % 2 == 1; }
    bool operator==(const Threat&) const = default;
};

// Every threat of the position the moves (columns 1..7 from the empty board, yellow
// first) lead to, by column and then row from the bottom, squares whose discs are
// playable now as well as those higher up. The moves must be a legal game (see
// ReadReviewGame); a line of four on the board leaves its threats listed too.
std::vector<Threat> FindThreats(std::string_view moves);

}  // namespace trevalk
