// trevalk-cli review: every move of a game judged.
#pragma once

#include <istream>
#include <string>

#include "control/proof.h"
#include "control/review.h"
#include "engine/book.h"
#include "settings/inifile.h"

namespace trevalk {

// Reads games from input, one move string a line (the rest of a line after a blank is
// ignored, a carriage return at its end too), whole or unfinished, and prints one line
// per move: "MOVES N COLUMN BEFORE AFTER MARK" (see ReviewValue::Text; MARK ??, ?, ! or
// -). A line that is not a game prints "MOVES invalid" and its reason, from the English
// texts of languages, on standard error; an empty line prints nothing. With timings, a
// line "time MOVES MS" per game goes to standard error. Returns the program's exit code.
int RunReview(std::istream& input, Prover& prover, const BookData& book, const IniFile& languages,
              const ReviewOptions& options, bool timings);

}  // namespace trevalk
