/*
 * Turns engine state into report numbers: table fill in per mille, the principal variation from
 * the table's first line, and depth, nodes and time.
 */
#include "control/searchreport.h"

namespace trevalk {

uint32_t TableFillPermille(const TranspositionTable& tt) {
    if (tt.hashSize == 0) return 0;
    // Multiplied in 64 bits before dividing; e.g. 3 of 8 slots: 3000 / 8 = 375.
    return static_cast<uint32_t>(uint64_t{tt.hashFill} * 1000 / tt.hashSize);
}

std::vector<int32_t> PrincipalVariation(const SearchTables& tables) {
    std::vector<int32_t> columns;
    // A 0 entry ends the variation.
    for (int j = 0; j < kMaxPly && tables.pvTable[0][j] != 0; ++j)
        columns.push_back(tables.pvTable[0][j]);
    return columns;
}

SearchReport SearchFigures(const Engine& engine, SearchReport::Stage stage, uint32_t ms) {
    const SearchState& search = engine.search;
    SearchReport report;
    report.stage = stage;
    report.depth = search.iterationDepth;
    // maxPly counts the root as ply 1.
    report.maxDepth = search.maxPly > 0 ? search.maxPly - 1 : 0;
    report.nodes = search.nodeCount;
    report.milliseconds = ms;
    report.tableFillPermille = TableFillPermille(engine.tt);
    return report;
}

}  // namespace trevalk
