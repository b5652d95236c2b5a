// A fresh engine for a test fixture, with references that name its parts as the
// engine's own code does (pos, tables, search, ...), so that a test reads like the code it
// checks.
#pragma once

#include "engine/engine.h"

namespace trevalk::testing {

struct EngineParts {
    Engine engine;
    Position& pos = engine.pos;
    SearchTables& tables = engine.tables;
    SearchState& search = engine.search;
    ComputationFlags& flags = engine.flags;
    EngineSettings& settings = engine.settings;
    TranspositionTable& tt = engine.tt;
    BookData& bookData = engine.bookData;
    EngineHooks& hooks = engine.hooks;
};

}  // namespace trevalk::testing
