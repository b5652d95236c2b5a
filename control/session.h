// The game as a session: the engine (position, search tables, transposition table, book
// data), the game record, the prover, the levels' generator, the play mode and the busy
// state, behind commands that return outcomes. The window and trevalk-cli drive the same
// session; the tests drive it without Qt.
//
// Threads. A session belongs to the thread that makes it (the owner: the window's, the
// command line's). Its computations (the computer's move, the rating of the columns, the
// win and loss search, or any job of a later feature) run on its worker thread, which owns
// the engine while it computes; their progress reaches the display as calls on the
// owner's thread, in order, followed by the computation's result. While a computation
// runs the game commands are refused (Busy) and the game position stays as it was before
// it: the search's moves never show. Stop and MoveNow are the only requests that reach a
// running computation; the engine's per-node hook checks them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "control/analysis.h"
#include "control/bookfiles.h"
#include "control/computermove.h"
#include "control/game.h"
#include "control/levels.h"
#include "control/proof.h"
#include "control/searchui.h"
#include "control/worker.h"
#include "engine/engine.h"

namespace trevalk {

// Who plays which side.
enum class PlayMode {
    PersonComputer,    // the person has yellow, the computer answers
    ComputerPerson,    // the computer has yellow and opens
    TwoPersons,        // two persons on one board
    ComputerComputer,  // the computer plays both sides, game after game
};

// The one place that sizes an engine's transposition table: lowers the asked exponent to
// what the memory allows (with memTest: the available memory, else the total) and
// allocates it (a failed allocation tries smaller sizes). tested is the exponent the memory
// test allowed, exponent the one in use.
struct TableSize {
    int32_t tested = 0;
    int32_t exponent = 0;
};
TableSize SizeTable(Engine& engine, int32_t asked, bool memTest);

// A game position and its record, to be put back later (a damaged file turned down).
struct SavedGame {
    Position position{};
    GameRecord record{};
};

class Session {
  public:
    // display: where the computations' progress shows, called on the owner's thread.
    // deliver: hands a function to the owner's thread (the window: a queued call into its
    // event loop); empty: the session keeps them until WaitIdle or RunDelivered.
    // proofThreads: the prover's threads, 0 for one per core.
    explicit Session(SearchUi& display, Worker::Deliver deliver = {}, int proofThreads = 0);
    // Stops a running computation and waits for the worker; nothing more is delivered.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // --- State (owner's thread) ----------------------------------------------------------
    // The game on the board, never a search's position.
    const Position& GamePosition() const { return shown_; }
    const GameRecord& Game() const { return game_; }
    bool Busy() const { return !worker_.Idle(); }
    PlayMode Mode() const { return mode_; }
    void SetMode(PlayMode mode) { mode_ = mode; }
    bool TwoPersons() const { return mode_ == PlayMode::TwoPersons; }
    bool ComputerPlaysBothSides() const { return mode_ == PlayMode::ComputerComputer; }
    bool GameOver() const { return game_.gameOver || shown_.moveCount >= 42; }
    bool CanRedo() const { return !Busy() && trevalk::CanRedo(shown_, game_); }

    // --- Game commands: refused while a computation runs ---------------------------------
    // Plays the side to move's disc into column c (0..6); row (0..5 from the top) is where
    // it landed. Refused on a full column, after a line of four, or while busy.
    MoveOutcome PlayColumn(int32_t c, int32_t* row = nullptr);
    // Takes back the last move (the record keeps it for Redo); the square it left in
    // column and row (0-based). False with nothing to take back or while busy.
    bool TakeBack(int32_t* column = nullptr, int32_t* row = nullptr);
    // Plays the record's next taken-back move again.
    MoveOutcome Redo(int32_t* column = nullptr, int32_t* row = nullptr);
    // An empty board; clearTable also empties the transposition table.
    bool NewGame(bool clearTable);
    // Sets up the game of a move string (see SetUpMoveString); the table is emptied.
    MoveStringProblem SetUpMoves(std::string_view moves);
    // Sets up the game of moves played from the empty board through the game rules, a
    // finished game too (see SetupGame); the table is emptied. False (the board left
    // empty) for moves that break the rules, or while busy.
    bool SetUpGame(const std::string& moves);
    // The bytes of a position file of the game (see positionfile.h).
    std::string PositionFileBytes() const;
    // Replays a position file's bytes on an empty board, calling onMove(c, r, outcome,
    // yellowMoved) after each move; false at the first bad byte (the moves before it
    // stay). While busy nothing happens and false is returned.
    bool LoadPositionFile(
        std::string_view bytes,
        const std::function<void(int32_t c, int32_t r, MoveOutcome outcome, bool yellow)>& onMove);
    SavedGame Snapshot() const { return {shown_, game_}; }
    void Restore(const SavedGame& snapshot);
    // Draws a number from the engine's generator (the random openings).
    uint32_t NextRandom();

    // --- Engine settings -----------------------------------------------------------------
    // Changes made during a computation hold from its end on, when switching the book also
    // empties the table (values found with and without the book are not mixed).
    void SetBook(bool enabled);
    bool Book() const { return book_; }
    void SetSelectivity(int32_t plies);
    int32_t Selectivity() const { return selectivity_; }
    void SetMemoryTest(bool enabled) { memTest_ = enabled; }
    bool MemoryTest() const { return memTest_; }
    // Sizes the table (SizeTable); refused (a zero size) while busy.
    TableSize SetUpTable(int32_t asked);
    bool HasTable() const { return tableEntries_ != 0; }
    uint64_t TableEntries() const { return tableEntries_; }
    int32_t TableExponent() const { return tableExponent_; }
    // Entries of the table in use (idle only; 0 while busy).
    uint64_t TableFill() const;
    // Empties the table now, or at the computation's end; with showTexts the display shows
    // "_delhash" and "_hashdel".
    void ClearTable(bool showTexts);
    // Reads the opening book, the eight-piece database and the proofs' database from folder,
    // each checked against the manifest of the shipped files; the bad ones, left out, are
    // returned.
    DataFileReport LoadData(const std::string& folder);
    // Sets up the prover's table and threads now (idle only).
    void PrepareProofs();
    void SeedLevels(uint32_t seed) { levelRandom_.seed(seed); }
    const Prover& Proofs() const { return prover_; }
    // The computer's move tries to prove the root moves first (the default).
    void SetRootProofs(bool enabled) { rootProofs_ = enabled; }

    // --- Computations: run on the worker, finished by done on the owner's thread ----------
    // Each returns false (and does nothing) while another runs or without a table.
    // The engine's flags hold the limits of the call: limits.levelRandom is the session's.
    bool ComputerMove(MoveLimits limits, std::function<void(const ComputerMoveResult&)> done);
    bool RateColumns(bool exactScores, std::function<void(const Rating&)> done);
    bool LookForWinOrLoss(bool winMode, std::function<void(const WinOrLossResult&)> done);
    // A cancel: the computation ends at once and delivers a cancelled result.
    void Stop() { worker_.RequestStop(); }
    // The computer's move ends and plays the best move found so far.
    void MoveNow() { worker_.RequestMoveNow(); }
    // Any other job on the worker (a game review, thinking on the opponent's time): it
    // must not touch the session's engine, which only the computations above use.
    void RunJob(Worker::Job job);

    // Without a deliver function: runs what the worker delivered (progress and results),
    // first waiting until it is idle when wait is set.
    void RunDelivered(bool wait) { worker_.RunDelivered(wait); }
    // Stops a running computation and ends the worker now: nothing more is delivered and
    // no computation starts (the window, as it closes).
    void Halt() { worker_.Shutdown(); }
    void WaitIdle() { worker_.RunDelivered(true); }

    // Tools that drive the engine themselves (a match against an opponent) while the
    // session is idle.
    Engine& EngineForTools() { return engine_; }
    GameRecord& RecordForTools() { return game_; }
    Prover& ProverForTools() { return prover_; }
    // After such a tool changed the game.
    void Resync();

  private:
    class Relay;
    using Body = std::function<std::function<void()>(Engine&, SearchUi&)>;
    bool Start(bool liveFigures, Body body);
    void Finish();
    void Sync() { shown_ = engine_.pos; }

    SearchUi& display_;
    Engine engine_;
    GameRecord game_{};
    Position shown_{};
    Prover prover_;
    LevelRandom levelRandom_;
    PlayMode mode_ = PlayMode::PersonComputer;
    bool book_ = true;
    int32_t selectivity_ = 0;
    bool memTest_ = true;
    uint64_t tableEntries_ = 0;
    int32_t tableExponent_ = 0;
    bool rootProofs_ = true;
    bool clearAfter_ = false;  // the table goes once the computation has ended
    Worker worker_;            // last: ends (and joins) before everything it uses
};

}  // namespace trevalk
