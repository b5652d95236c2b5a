// How a move string (the clipboard) or the bytes of a position file (".4gp") are judged
// before anything on the board changes: which moves can be played, where and why reading
// stopped, and how the game stands after them (open, won by a side, drawn). The window
// decides from this what to ask or say; a game that is over loads as it is (the record
// holds the moves, take-back reopens it), so a copied or saved game always comes back.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace trevalk {

enum class MovesProblem {
    None,
    EmptyFile,     // a position file without a single byte (white space aside)
    NoMarker,      // a position file whose first byte is not the marker digit
    BadCharacter,  // a character other than the digits 1 to 7
    FullColumn,    // a move into a full column
    MoveAfterEnd,  // a move after a line of four or after the 42nd move
};

enum class GameEnd { Open, YellowWins, RedWins, Draw };

struct MovesCheck {
    std::string moves;                          // the playable moves: column digits '1'..'7'
    MovesProblem problem = MovesProblem::None;  // why reading stopped
    size_t problemMove = 0;       // 1-based number of the move that could not be played
    GameEnd end = GameEnd::Open;  // the game after moves
};

// A move string as copied: the digits 1 to 7, one per move, yellow first. White space
// at both ends is ignored; "" is the empty board.
MovesCheck CheckMoveString(std::string_view text);

// A position file: a marker digit, then one column digit per move. White space at the
// end is ignored (editors add a line end). A file that is empty or does not begin with a
// digit holds no position (EmptyFile, NoMarker; no moves).
MovesCheck CheckPositionFile(std::string_view bytes);

// Language-file keys: the problem's message ("" for None; the message of a move takes
// the move's number for %1) and the end of the game ("" for Open).
const char* MovesProblemKey(MovesProblem problem);
const char* GameEndKey(GameEnd end);

}  // namespace trevalk
