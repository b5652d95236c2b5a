// The groups of the engine's state. One Engine object (engine.h) holds one of each;
// two engines share nothing.
#pragma once

#include <cstdint>

namespace trevalk {

constexpr int kColumns = 7;
constexpr int kRows = 6;
constexpr int kSquares = kColumns * kRows;
constexpr int kMaxPly = 42;
// Rows of the per-ply tables. A game has at most 42 plies; the two spare rows keep a node
// on the last ply of a search from the empty board (and its extension) inside the tables.
constexpr int kPlySlots = kMaxPly + 2;

// Colours. Border cells of the board hold kBorder, which is neither empty nor a colour.
constexpr int32_t kYellow = 1;
constexpr int32_t kRed = -1;
constexpr int32_t kEmpty = 0;
constexpr int32_t kBorder = -2;

// Index of a colour in the key tables: 1 for yellow, 0 for red.
constexpr int ColourIndex(int32_t colour) {
    return colour == kYellow ? 1 : 0;
}

// The board position. Columns run 1 (left) to 7 (right), rows 1 (top) to 6 (bottom);
// column 0 and 8 and row 0 and 7 form a border of kBorder cells.
struct Position {
    int32_t board[9][8];
    int32_t freeRow[9];  // lowest empty row per column, 6 when empty, 0 when full
    uint16_t moveCount;  // pieces on the board in the game position
    bool yellowToMove;
    int32_t startColour;
    uint32_t lockKey;
    uint32_t indexKey;
    uint32_t mirrorKey;
    // The pieces as bitboards by colour index (see bitboard.h), kept in step with board
    // by SetSquare and the leaf search, and rebuilt from board by InitSearchTables.
    uint64_t pieces[2];
};

// Per-ply tables that the search and its drivers fill.
struct SearchTables {
    int32_t moveOrder[7][kPlySlots];   // 0-based column per slot and ply
    int32_t orderScore[7][kPlySlots];  // score of that slot; sort key of the root list
    int32_t killerColumn[kPlySlots];
    int32_t killerRow[kPlySlots];
    int32_t pvTable[kMaxPly][kMaxPly];  // line found at ply p + 1 in row p; 0 ends a line
};

// Counters and limits of the running search.
struct SearchState {
    uint32_t ply;
    uint32_t horizon;
    uint32_t iterationDepth;
    uint64_t nodeCount;
    uint32_t maxPly;
    // The ply of the nodes whose position the search has not followed from its start
    // (0: none). There every playable square is examined for wins and for the
    // opponent's threats, not only those in line with the last move: the analysis roots
    // and the nodes after its root moves may hold threats nobody answered.
    uint32_t fullScanPly;
};

// Flags of the running search, owned by the thread that searches: abortSearch ends the
// search, moveNowRequested with it asks for the best move found so far. Another thread's
// stop request reaches them through the per-node hook (EngineHooks::eventPump), never by
// writing them directly. evalDisabled switches the static evaluation off (exact mode).
struct ComputationFlags {
    bool abortSearch;
    bool moveNowRequested;
    bool evalDisabled;
};

// The exponent of the transposition-table size when nothing else names one: 2^21 entries.
constexpr int32_t kDefaultHashIndex = 21;

// Engine settings, loaded from and saved to the settings file by the window.
struct EngineSettings {
    bool bookEnabled = true;
    int32_t selectivity = 0;  // 0..8 plies of single-reply extensions beyond the depth
    int32_t hashIndex = kDefaultHashIndex;  // exponent of the transposition-table size
    bool memTestEnabled = true;
};

// The hooks through which the engine reaches the interface. Both default to doing nothing;
// context is handed back to them unchanged.
struct EngineHooks {
    void* context = nullptr;
    // Called at every search node: the cheap check through which a stop request of
    // another thread reaches the flags.
    void (*eventPump)(void* context) = nullptr;
    // Shows the message text of a message key in the information line.
    void (*showStatus)(void* context, const char* messageKey) = nullptr;

    void RunEventPump() const {
        if (eventPump != nullptr) eventPump(context);
    }
    void ShowStatus(const char* messageKey) const {
        if (showStatus != nullptr) showStatus(context, messageKey);
    }
};

}  // namespace trevalk
