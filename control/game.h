// The game record behind the board: the move list, the end of the game and the line of
// four, with the rules for recording and taking back moves. The window draws what these
// functions decide; the command line and the tests use them directly.
//
// Squares here are column c = 0..6 (left to right) and display row r = 0..5 (0 is the
// top row); the engine's board holds (c, r) at board[c + 1][r + 1].
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "engine/engine.h"

namespace trevalk {

struct GameRecord {
    uint32_t moveList[42][2];  // (c + 1, r + 1) of each move; (0, 0) from moveCount on
    bool gameOver;             // a line of four was completed
    int32_t winLine[4][2];     // (column 1..7, row 1..6) of the line found last
    // The whole game: the columns (1..7) of the moves on the board followed by those taken
    // back and not yet replaced by a different move; recordLength of them.
    uint8_t recordColumns[42];
    int32_t recordLength;
};

// The display row a disc dropped into column c lands on, -1 for a full column.
int32_t LandingRow(const Position& pos, int32_t c);

// Is there a line of four squares holding value? Fills winLine from the line's left
// (for a vertical line its top) end.
bool FindFourInRow(const Position& pos, GameRecord& game, int32_t value);

enum class MoveOutcome { Refused, Played, FourInRow, Draw };

// Plays, records and judges a move of the side to move on (c, r), r its landing row:
// board, keys, bitboards and freeRow (Play), move list, moveCount, four in a row
// (gameOver) and the full board; the side to move changes (also after a winning move).
// Refused (nothing changed) after a win or on a full board. The taken-back moves of the
// record stay when the move is the record's next one, and are dropped otherwise.
MoveOutcome RecordMove(Engine& engine, GameRecord& game, int32_t c, int32_t r);

// RecordMove of a disc dropped into column (1..7): it lands on the column's free row.
MoveOutcome PlayColumn(Engine& engine, GameRecord& game, int32_t column);

// Takes back the last move, keys included; taking back the winning move reopens the game
// (no line of four recorded). The move stays in the record for RedoMove. False (nothing
// done) with no moves on the board.
bool TakeBackMove(Engine& engine, GameRecord& game);

// Is there a taken-back move to play again?
bool CanRedo(const Position& pos, const GameRecord& game);

// Plays the record's next taken-back move again (as RecordMove); Refused (nothing
// changed) when there is none.
MoveOutcome RedoMove(Engine& engine, GameRecord& game);

// An empty game: empty board and move list, start keys, yellow to move.
void NewGameRecord(Engine& engine, GameRecord& game);

// Plays a move string ("4453...") from the empty board through the game rules.
// False, with the board left empty, for a bad digit, a full column or a move after a
// line of four.
bool SetupGame(Engine& engine, GameRecord& game, const std::string& moves);

// The game-log line: the column digits of the moves followed by mark.
std::string GameLogLine(const GameRecord& game, char mark);

// The move string of the game position, as the command-line tools read it: the columns
// 1..7 of the moves on the board, yellow first ("4453"; "" for the empty board).
std::string MoveString(const Position& pos, const GameRecord& game);

// Why a text is not the move string of a legal unfinished game.
enum class MoveStringProblem {
    None,
    Empty,          // no moves at all
    BadCharacter,   // a character other than the digits 1 to 7
    FullColumn,     // a move into a full column
    MoveAfterFour,  // a move after a line of four
    FourOnBoard,    // the game is already won
    FullBoard,      // the game is over: all 42 squares are filled
};

// The language-file key of a problem's message ("MoveStringBadCharacter", ...); "" for
// None.
const char* MoveStringProblemKey(MoveStringProblem problem);

// Sets up the game from a move string: the moves are played through the game rules and
// make the record, so that take back and redo step through them. Anything else than the
// digits (white space too: a caller with text from elsewhere trims it first) and anything
// that is not a legal unfinished game changes nothing and says why. The empty string is
// refused as Empty: a caller for whom it means the empty board says so itself.
MoveStringProblem SetUpMoveString(Engine& engine, GameRecord& game, std::string_view moves);

}  // namespace trevalk
