// Proofs of the computer's root moves before its search, the way chess programs use
// endgame tablebases at the root: the exact solver (proof.h) tries to prove the result of
// every move within a small share of the time per move. When it decides the position, the
// search only chooses among the moves that keep the best result, so a proven win or draw
// is never given away, whatever the time per move.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>
#include <thread>
#include <vector>

#include "control/proof.h"
#include "engine/board.h"

namespace trevalk {

struct RootProof {
    // The columns (index 0..6) the search may play: those of the best proven result when
    // restricted, otherwise every playable column except those proven lost (unless all
    // are). Need not be symmetric on a symmetric board.
    std::array<bool, 7> allowed{};
    // The proofs decided the position: every allowed column keeps its best result.
    bool restricted = false;
    // Win (1), draw (0) or loss (-1) of each proven column for the side to move.
    ColumnScores outcome{};
    // The exact score of each column proven that far (the solver's convention: positive
    // a win, the larger the sooner; 0 a draw; negative a loss, the smaller the sooner).
    ColumnScores exact{};
    int pieces = 0;  // pieces on the board
    // Time the proofs took within their share of the time per move, on the search's
    // clock (not counting those that went on beside the search on another core).
    uint32_t milliseconds = 0;

    // The value on the search's scale of an allowed column of a restricted proof:
    // 1001 - 2N for a win with the side's N-th disc from here, 2N - 1000 for a loss to the
    // opponent's N-th disc, 0 for a draw. Without an exact score the distance is the
    // latest possible, unless searchValue already is a win (loss) found by the search.
    int32_t ValueOf(int column, int32_t searchValue) const;
};

// The search value of an exact solver score (see RootProof::ValueOf) in a position with
// `pieces` pieces.
int32_t ProvenValue(int exactScore, int pieces);

// The root proofs of one computer move. Prove runs them within their share of the time on
// every proof thread. When that leaves the position undecided and the prover has more
// than one thread, GoOnBeside lets them go on beside the search on all threads but one
// (the search keeps a core) until the deadline or Finish, which stops them and returns
// everything proven. The search's tables are not touched: the proofs work on a copy of
// the position. Nothing else may use the prover until Finish or the destructor.
class RootProofRun {
  public:
    using Clock = std::chrono::steady_clock;

    // Without a prover nothing is proven and every playable column stays allowed.
    // book: the eight-piece database's keys, nullptr for none.
    RootProofRun(const Position& pos, Prover* prover, const BookData* book, bool useDatabase);
    ~RootProofRun();  // stops the proofs beside the search and waits for them
    RootProofRun(const RootProofRun&) = delete;
    RootProofRun& operator=(const RootProofRun&) = delete;

    // As ProveRootMoves below.
    const RootProof& Prove(uint64_t budgetMs, const Prover::Poll& stopRequested);
    // Goes on proving beside the search until deadline; false when there is nothing to
    // prove or no thread to spare.
    bool GoOnBeside(Clock::time_point deadline);
    bool Beside() const;
    // The proofs beside the search have ended by themselves (all proven, or the deadline).
    bool BesideDone() const { return besideDone_; }
    // Stops the proofs beside the search (within a few milliseconds) and returns what is
    // proven now: the proof of Prove with whatever was proven beside the search added.
    const RootProof& Finish();

  private:
    void StopBeside();

    Prover* prover_;
    const BookData* book_;
    bool useDatabase_;
    std::optional<solver::Position> position_;
    RootProof proof_;
    RootProof besideProof_;  // the thread's own until it is joined
    std::atomic<bool> stopBeside_{false};
    std::atomic<bool> besideDone_{false};
    std::thread beside_;
};

// Proves the root moves of pos within budgetMs milliseconds (or until stopRequested
// returns true, asked every few milliseconds): first win, draw or loss of every column,
// then, for a won or lost position, the exact scores of the best columns, so that the
// search keeps the quickest wins or the longest resistance. A win proven for some columns
// restricts the search to them even when the other proofs do not finish; otherwise every
// column must be proven, and until then only the columns proven lost are left out. The eight-piece
// database ends the first proofs when useDatabase is set.
RootProof ProveRootMoves(const Position& pos, Prover& prover, const BookData* book,
                         bool useDatabase, uint64_t budgetMs, const Prover::Poll& stopRequested);

}  // namespace trevalk
