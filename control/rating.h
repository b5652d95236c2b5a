// What the window draws from a rating of all columns: the column a hint recommends and
// the short mark of each column.
#pragma once

#include <cstdint>
#include <string>

#include "control/analysis.h"

namespace trevalk {

// The best rated column 0..6: the best verdict (won, then drawn, then lost), among
// columns of that verdict the best exact score where the rating has scores, and among
// equals the one nearest the centre. -1 when no column is decided (a cancelled rating,
// a full board).
int32_t BestRatedColumn(const Rating& rating);

// The mark of column 0..6: its exact score ("+N", "-N", "=") with exact scores when
// the rating has one, else its verdict "+", "=" or "-"; "" for a full or undecided column.
// pieces: the number of pieces of the rated position.
std::string ColumnMarkText(const Rating& rating, int32_t column, bool exactScores, int pieces);

}  // namespace trevalk
