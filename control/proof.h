// Proofs of the columns the analysis leaves open, by the exact solver (solver/), on as many
// threads as the machine has cores. The thread that asks is one of them: every few
// milliseconds, from within its searches (and while it waits for the others), it lets the
// caller handle its events and decide whether to stop.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/datafiles.h"
#include "engine/book.h"
#include "solver/solver.h"

namespace trevalk {

// The score of every column for the side to move in the solver's convention (positive:
// a win, the larger the sooner; 0 a draw; negative: a loss), or nothing while it is open.
using ColumnScores = std::array<std::optional<int>, 7>;

class Prover {
  public:
    // threads: the number of proof threads, 0 for one per core. The solvers share one
    // table of 2^log2TableSize entries, allocated at the first proof.
    explicit Prover(int threads = 0, int log2TableSize = 23);
    ~Prover();
    Prover(const Prover&) = delete;
    Prover& operator=(const Prover&) = delete;

    int Threads() const { return threads_; }

    // Allocates the table and starts the threads now rather than at the first proof, so
    // that the first proof's time goes to proving.
    void Prepare();

    // The eight-piece database as the book files hold it (tagged keys, ascending), used
    // to stop the proofs at eight pieces; empty: no database.
    void SetDatabase(const std::vector<uint32_t>& taggedKeys);
    // The same from the books: keys compared only when their revision changed since the
    // last call (a revision 0, keys set by hand, is always compared), since every analysis
    // sets the database and the keys are large.
    void SetDatabase(const BookData& book);

    // The proofs' own eight-piece file, in the data folder beside book.4bk: the positions
    // book.4bk leaves out because the side to move must block a threat, in the same format.
    // Without it the proofs search on below those positions: the same results, slower.
    static constexpr const char* kProofDatabaseName = "proof.4bk";
    // Reads kProofDatabaseName from folder, checks it against the manifest of the shipped
    // files and adds it to whatever SetDatabase sets. A missing or damaged file leaves the
    // proofs without it and returns false, with the reason in error (and in report).
    bool LoadProofDatabase(const std::string& folder, std::string* error = nullptr);
    bool LoadProofDatabase(const std::string& folder, DataFileReport& report,
                           std::string* error = nullptr);

    struct Request {
        solver::Position position;   // the position, the side to move to play
        std::array<bool, 7> open{};  // the columns to prove (not full)
        bool weak = true;            // only win, draw or loss (scores 1, 0, -1)
        bool useDatabase = true;     // let the database end the proofs at eight pieces
        // The proofs stop by themselves at this time, as by a poll asking to stop, even
        // while the asking thread waits for a turn on a busy machine.
        solver::Solver::Clock::time_point deadline = solver::Solver::NoDeadline();
        // Proof threads to use, at most Threads(); 0 for all of them.
        int threads = 0;
    };
    // Called on the asking thread for each column as soon as it is proven; returns true when
    // the remaining proofs are no longer wanted.
    using OnProven = std::function<bool(int column, int score)>;
    // Called on the asking thread every few milliseconds while proofs run; returns true to
    // stop them (a cancel). It takes effect within a few milliseconds.
    using Poll = std::function<bool()>;

    // Proves the open columns (index 0..6); columns left open by a stop stay empty.
    // The scores of a weak request are signs; so are those of positions the database
    // decided (with at most seven pieces before the move).
    ColumnScores Prove(const Request& request, const OnProven& onProven, const Poll& poll);

    // Win (1), draw (0) or loss (-1) of the side to move in the whole position, on one
    // thread (a single search cuts off at the first winning move); nothing when a poll
    // stopped it. With winningColumn, a won position also names a winning column (0..6):
    // the one the search's cut-off proved, else found by proofs of the columns on the same
    // thread (-1 when none, in a position not won).
    std::optional<int> ProvePosition(const solver::Position& position, const Poll& poll,
                                     int* winningColumn = nullptr);

    // Runs task(solver, index) for index 0 .. n-1 at once on n proof threads (n = threads,
    // at most Threads(); 0 for all), each with its own solver on the shared table, for
    // callers that share out searches of their own (the review of a game). The table is
    // made to hold database results or not (Solver::PrepareTable) before the tasks start;
    // their searches must keep to that kind. The asking thread looks after the caller
    // meanwhile: poll is asked every few milliseconds until it returns true, which stops
    // every search (Solver::Stopped). Returns once every task has returned.
    using SolverTask = std::function<void(solver::Solver& solver, int index)>;
    void RunOnThreads(int threads, bool databaseScores, const SolverTask& task, const Poll& poll);

    // True when the scores of a request with these pieces before the move are signs
    // only because the database decides them.
    bool DatabaseDecides(int pieces, bool useDatabase) const;

    // Positions searched by every proof so far.
    uint64_t NodeCount() const { return nodeCount_; }

  private:
    class Pool;
    void EnsureSolvers();
    // Runs task(0 .. count-1) on the pool's threads; returns how many took it (0 when no
    // thread could be started).
    int StartTask(int count, std::function<void(int)> task);

    int threads_;
    int log2TableSize_;
    // Rebuilds database_ from databaseWords_ and proofWords_ and hands it to the solvers.
    void UpdateDatabase();

    solver::EightPieceTable database_;     // both files, merged
    std::vector<uint32_t> databaseWords_;  // book.4bk
    // Where databaseWords_ came from by SetDatabase(const BookData&): the keys' storage
    // and their revision (0: not from there).
    const uint32_t* databaseSource_ = nullptr;
    uint64_t databaseRevision_ = 0;
    std::vector<uint32_t> proofWords_;  // proof.4bk
    std::vector<std::unique_ptr<solver::Solver>> solvers_;
    uint64_t nodeCount_ = 0;
    std::unique_ptr<Pool> pool_;  // last: its threads end before the solvers go
};

}  // namespace trevalk
