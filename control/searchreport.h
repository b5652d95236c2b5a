// The figures a search reports to the display, as numbers: the window and the command
// line word them with their own texts.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/engine.h"

namespace trevalk {

struct SearchReport {
    // Where in a computation the report was made.
    enum class Stage {
        Deepening,    // the computer's move, before each root move is searched
        MoveChosen,   // the computer's move, the figures of the move chosen
        QuickSearch,  // the win or loss search, after its short search of the position
        Proven,       // the win or loss search, its result
    };
    Stage stage = Stage::Deepening;
    int32_t column = 0;  // 1..7: the move chosen (so far)
    int32_t value = 0;
    uint32_t depth = 0;          // the nominal depth of the pass
    int32_t searchedCount = -1;  // root moves searched in the pass; -1: not counted
    uint32_t maxDepth = 0;       // the deepest ply the search reached
    uint64_t nodes = 0;
    uint32_t milliseconds = 0;
    uint32_t tableFillPermille = 0;           // share of the transposition table in use
    std::vector<int32_t> principalVariation;  // columns 1..7
};

// The share of the transposition table's slots in use, in per mille.
uint32_t TableFillPermille(const TranspositionTable& tt);
// The columns of the principal variation (the first line of the table, up to its 0).
std::vector<int32_t> PrincipalVariation(const SearchTables& tables);
// The figures every report of a search shares: depth, deepest ply, nodes, time and
// table fill of the engine's current search.
SearchReport SearchFigures(const Engine& engine, SearchReport::Stage stage, uint32_t ms);

}  // namespace trevalk
