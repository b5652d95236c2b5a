#include "control/rootproof.h"

#include <algorithm>
#include <chrono>
#include <optional>
#include <thread>

#include "control/solverposition.h"

namespace trevalk {
namespace {

using Clock = std::chrono::steady_clock;

// Discs the side to move and its opponent have left on a board with `pieces` pieces.
int OwnDiscsLeft(int pieces) {
    return (solver::kCells - pieces + 1) / 2;
}
int OpponentDiscsLeft(int pieces) {
    return (solver::kCells - pieces) / 2;
}

// The proven win, draw or loss value of the position: a win as soon as one column is
// proven won, otherwise the best outcome once every playable column is proven.
std::optional<int> DecidedOutcome(const RootProof& proof, const std::array<bool, 7>& playable) {
    std::optional<int> best;
    for (int c = 0; c < 7; ++c) {
        if (!playable[c]) continue;
        if (!proof.outcome[c]) {
            best = -2;  // some column is open: only a win decides
            continue;
        }
        if (*proof.outcome[c] > 0) return 1;
        if (!best || (*best != -2 && *proof.outcome[c] > *best)) best = *proof.outcome[c];
    }
    if (!best || *best == -2) return std::nullopt;
    return best;
}

}  // namespace

int32_t ProvenValue(int exactScore, int pieces) {
    if (exactScore == 0) return 0;
    if (exactScore > 0) {
        const int n = 22 - exactScore - pieces / 2;  // the side's own disc that wins
        return 1001 - 2 * n;
    }
    const int n = 22 + exactScore - (pieces + 1) / 2;  // the opponent's disc that wins
    return 2 * n - 1000;
}

int32_t RootProof::ValueOf(int column, int32_t searchValue) const {
    if (exact[column]) return ProvenValue(*exact[column], pieces);
    const int result = outcome[column].value_or(0);
    if (result > 0) return searchValue > 950 ? searchValue : 1001 - 2 * OwnDiscsLeft(pieces);
    if (result < 0) return searchValue < -950 ? searchValue : 2 * OpponentDiscsLeft(pieces) - 1000;
    return 0;
}

namespace {

// Proves the playable columns of proof still open (win, draw or loss), then, for a won or
// lost position, the exact scores of the best columns, so that the search keeps the
// quickest wins or the longest resistance; sets allowed and restricted from what is proven.
void ProveOpenColumns(RootProof& proof, const solver::Position& position, Prover& prover,
                      bool useDatabase, Clock::time_point deadline, const Prover::Poll& poll,
                      int threads) {
    std::array<bool, 7> playable{};
    std::array<bool, 7> open{};
    for (int c = 0; c < 7; ++c) {
        playable[c] = position.CanPlay(c);
        open[c] = playable[c] && !proof.outcome[c];
    }
    const ColumnScores found = prover.Prove(
        Prover::Request{position, open, true, useDatabase, deadline, threads}, nullptr, poll);
    for (int c = 0; c < 7; ++c)
        if (found[c]) proof.outcome[c] = found[c];

    const std::optional<int> decided = DecidedOutcome(proof, playable);
    if (!decided) {
        // Not every column is proven, but a column proven lost is never better than one
        // still open: the search leaves the lost ones out as long as one is left.
        std::array<bool, 7> notLost{};
        bool anyLeft = false;
        for (int c = 0; c < 7; ++c) {
            notLost[c] = playable[c] && !(proof.outcome[c] && *proof.outcome[c] < 0);
            anyLeft = anyLeft || notLost[c];
        }
        proof.allowed = anyLeft ? notLost : playable;
        return;
    }
    proof.restricted = true;
    for (int c = 0; c < 7; ++c) proof.allowed[c] = playable[c] && proof.outcome[c] == decided;
    // Among won or lost columns the exact scores tell the quickest win and the longest
    // resistance; a draw is a draw. Not where the database decided the columns: the
    // solvers' shared table holds either the database's signs or exact scores, and is
    // cleared whenever the proofs change from one to the other (tens of milliseconds for
    // its 64 MiB on a busy machine, twice a move), while exact scores without the database
    // so early in the game are seldom found in a move's time.
    if (*decided == 0 || (poll && poll())) return;
    if (prover.DatabaseDecides(position.MoveCount(), useDatabase)) return;
    std::array<bool, 7> withoutScore{};
    for (int c = 0; c < 7; ++c) withoutScore[c] = proof.allowed[c] && !proof.exact[c];
    const ColumnScores exact = prover.Prove(
        Prover::Request{position, withoutScore, false, false, deadline, threads}, nullptr, poll);
    bool complete = true;
    int best = -solver::kCells;
    for (int c = 0; c < 7; ++c) {
        if (!proof.allowed[c]) continue;
        if (exact[c]) proof.exact[c] = exact[c];
        complete = complete && proof.exact[c].has_value();
        if (proof.exact[c]) best = std::max(best, *proof.exact[c]);
    }
    if (complete)
        for (int c = 0; c < 7; ++c) proof.allowed[c] = proof.allowed[c] && proof.exact[c] == best;
}

uint32_t MillisecondsSince(Clock::time_point start) {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
}

}  // namespace

RootProofRun::RootProofRun(const Position& pos, Prover* prover, const BookData* book,
                           bool useDatabase)
    : prover_(prover), book_(book), useDatabase_(useDatabase) {
    proof_.pieces = pos.moveCount;
    int playable = 0;
    for (int c = 0; c < 7; ++c) {
        proof_.allowed[c] = pos.freeRow[c + 1] != 0;
        playable += proof_.allowed[c] ? 1 : 0;
    }
    // With a single move there is nothing to choose.
    if (prover_ != nullptr && playable >= 2) position_ = SolverPosition(pos);
}

RootProofRun::~RootProofRun() {
    StopBeside();
}

const RootProof& RootProofRun::Prove(uint64_t budgetMs, const Prover::Poll& stopRequested) {
    if (!position_ || budgetMs == 0) return proof_;
    const Clock::time_point start = Clock::now();
    const Clock::time_point deadline = start + std::chrono::milliseconds(budgetMs);
    bool stopped = false;
    const auto poll = [&] {
        stopped = stopped || Clock::now() >= deadline || (stopRequested && stopRequested());
        return stopped;
    };
    if (book_ != nullptr)
        prover_->SetDatabase(*book_);
    else
        prover_->SetDatabase(std::vector<uint32_t>{});
    ProveOpenColumns(proof_, *position_, *prover_, useDatabase_, deadline, poll, 0);
    proof_.milliseconds = MillisecondsSince(start);
    return proof_;
}

bool RootProofRun::GoOnBeside(Clock::time_point deadline) {
    if (!position_ || proof_.restricted || beside_.joinable() || prover_->Threads() < 2)
        return false;
    stopBeside_ = false;
    besideDone_ = false;
    besideProof_ = proof_;
    beside_ = std::thread([this, deadline] {
        ProveOpenColumns(
            besideProof_, *position_, *prover_, useDatabase_, deadline,
            [this] { return stopBeside_.load(); }, prover_->Threads() - 1);
        besideDone_ = true;
    });
    return true;
}

bool RootProofRun::Beside() const {
    return beside_.joinable();
}

const RootProof& RootProofRun::Finish() {
    if (beside_.joinable()) {
        StopBeside();
        proof_ = besideProof_;
    }
    return proof_;
}

void RootProofRun::StopBeside() {
    if (!beside_.joinable()) return;
    stopBeside_ = true;
    beside_.join();
}

RootProof ProveRootMoves(const Position& pos, Prover& prover, const BookData* book,
                         bool useDatabase, uint64_t budgetMs, const Prover::Poll& stopRequested) {
    RootProofRun run(pos, &prover, book, useDatabase);
    return run.Prove(budgetMs, stopRequested);
}

}  // namespace trevalk
