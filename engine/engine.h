// The engine: the position, the search tables, the counters, the flags, the settings, the
// transposition table, the book data, the random generator and the hooks to the
// interface, in one object that every engine and control function takes by reference.
// Two engines share nothing, so two searches can run at once on two threads.
#pragma once

#include "engine/book.h"
#include "engine/hashtable.h"
#include "engine/random.h"
#include "engine/state.h"

namespace trevalk {

struct Engine {
    // The empty board with its keys, initialised search tables, default settings, no
    // hooks, no book data and no transposition table yet (AllocateHashTable).
    Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Position pos{};
    SearchTables tables{};
    SearchState search{};
    ComputationFlags flags{};
    EngineSettings settings{};
    TranspositionTable tt;
    BookData bookData;
    EngineHooks hooks;
    RandomGenerator random;
};

}  // namespace trevalk
