// Shared set-up for the tests of the computer move, the analysis and the game record: a
// fixture that gives every test a fresh engine, game record and window stand-in (one that
// also keeps every status text it was given), and small helpers to build and compare
// positions.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "control/computermove.h"
#include "control/game.h"
#include "control/plainui.h"
#include "control/proof.h"
#include "engine/board.h"
#include "engine/book.h"
#include "engine/engine.h"
#include "engine/hashtable.h"
#include "engine_parts.h"

namespace trevalk::testing {

// PlainUi that also records the sequence of status texts.
class RecordingUi : public PlainUi {
  public:
    using PlainUi::PlainUi;
    std::vector<std::string> statusLog;
    void SetStatusText(const std::string& text) override {
        statusLog.push_back(text);
        PlainUi::SetStatusText(text);
    }
};

// Everything that describes the game position between computations.
struct GameSnapshot {
    int32_t board[9][8];
    int32_t freeRow[9];
    uint64_t pieces[2];
    uint32_t lockKey, indexKey, mirrorKey;
    uint16_t moveCount;
    bool yellowToMove;
    uint32_t moveList[42][2];

    static GameSnapshot Take(const Position& pos, const GameRecord& game) {
        GameSnapshot s{};
        std::memcpy(s.board, pos.board, sizeof s.board);
        std::memcpy(s.freeRow, pos.freeRow, sizeof s.freeRow);
        std::memcpy(s.pieces, pos.pieces, sizeof s.pieces);
        s.lockKey = pos.lockKey;
        s.indexKey = pos.indexKey;
        s.mirrorKey = pos.mirrorKey;
        s.moveCount = pos.moveCount;
        s.yellowToMove = pos.yellowToMove;
        std::memcpy(s.moveList, game.moveList, sizeof s.moveList);
        return s;
    }
};

// Names the parts in which two snapshots differ ("" when they are equal).
inline std::string Difference(const GameSnapshot& a, const GameSnapshot& b) {
    std::string parts;
    const auto differs = [&parts](const std::string& part) {
        parts += (parts.empty() ? "" : ", ") + part;
    };
    if (std::memcmp(a.board, b.board, sizeof a.board) != 0) differs("board");
    for (int c = 0; c < 9; ++c)
        if (a.freeRow[c] != b.freeRow[c])
            differs("freeRow[" + std::to_string(c) + "] " + std::to_string(a.freeRow[c]) + " vs " +
                    std::to_string(b.freeRow[c]));
    if (std::memcmp(a.pieces, b.pieces, sizeof a.pieces) != 0) differs("bitboards");
    if (a.lockKey != b.lockKey || a.indexKey != b.indexKey || a.mirrorKey != b.mirrorKey)
        differs("keys");
    if (a.moveCount != b.moveCount) differs("moveCount");
    if (a.yellowToMove != b.yellowToMove) differs("side to move");
    if (std::memcmp(a.moveList, b.moveList, sizeof a.moveList) != 0) differs("move list");
    return parts;
}

// A drawn game of 42 moves: the board is full and nobody has four in a row.
inline constexpr const char* kFullBoardDraw = "242222246341543663717511153741653355766774";

// A middle-game position without a playable threat for either side; yellow to move.
inline constexpr const char* kQuietMoves = "5766367452";

class ControlTest : public ::testing::Test, protected EngineParts {
  protected:
    ControlTest() {
        AllocateHashTable(engine, kMinHashIndex);
        settings.bookEnabled = false;
        // Made after the table, whose clearing would count as one of its pump calls.
        ui_ = std::make_unique<RecordingUi>(engine);
    }

    RecordingUi& ui() { return *ui_; }
    // The computer's move, recorded in the game as the window records it.
    ComputerMoveResult PlayComputerMove(const MoveLimits& moveLimits,
                                        Prover* withProver = nullptr) {
        const ComputerMoveResult result = ComputerMove(engine, ui(), moveLimits, clock, withProver);
        if (result.played && PlayColumn(engine, game, result.column) != MoveOutcome::Refused)
            ++movesPlayed;
        return result;
    }
    // Proofs on two threads with a small table, shared by the tests of one program.
    static Prover& prover() {
        static Prover shared(2, 20);
        return shared;
    }

    // At the n-th event pump the user stops the computation; with moveNow the computer
    // is to play the best move found so far.
    void StopAtPump(long n, bool moveNow) {
        ui().onPump = [this, n, moveNow] {
            if (ui().pumpCalls != n) return;
            flags.abortSearch = true;
            if (moveNow) flags.moveNowRequested = true;
        };
    }

    GameRecord game{};
    MoveLimits limits{100, false};  // a tenth of a second per move
    Stopwatch clock;                // times the computations
    int movesPlayed = 0;            // computer moves recorded by PlayComputerMove

  private:
    std::unique_ptr<RecordingUi> ui_;
};

// Test-case tables name their rows; failure messages show the name instead of the bytes.
#define TREVALK_PRINT_CASE_BY_NAME(Case)                                    \
    [[maybe_unused]] inline void PrintTo(const Case& c, std::ostream* os) { \
        *os << c.name;                                                      \
    }

// Verdict text of seven columns, '+', '-', '=', '%' or '?' each.
template <typename Verdicts>
std::string VerdictText(const Verdicts& v) {
    return std::string(v.begin(), v.end());
}

}  // namespace trevalk::testing
