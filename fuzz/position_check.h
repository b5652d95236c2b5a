// Checks, after every step a fuzz target takes, that the game position is sound. The
// engine's position and the game record are read only here, so a change of how the
// engine holds them touches this file alone.
#pragma once

#include <cstdint>

#include "control/game.h"
#include "engine/engine.h"

namespace trevalk::fuzz {

// The engine and the game record every target works on.
Engine& TheEngine();
GameRecord& TheGame();

// Aborts (so that libFuzzer keeps the input) when the board border, the discs, the free
// rows, the bitboards, the three keys recomputed from the board, the move list replayed
// from the empty board, the side to move, the end of the game or the winning line do not
// agree with each other.
void CheckPosition();

// The engine's calls a target makes, in one place.
void NewGame();              // empty board, move list and keys
bool Click(int32_t column);  // a disc into column 0..6, as a click plays it
bool TakeBack();
int MoveCount();
bool GameOver();
// Records a move, as the window does after a click or a load.
void PlayRecorded(int32_t column, int32_t row);
// A search of the position to horizon plies, book and database on; checks that it leaves
// the position as it found it.
void ShallowSearch(uint32_t horizon);

}  // namespace trevalk::fuzz
