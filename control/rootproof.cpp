#include "control/rootproof.h"

#include <algorithm>
#include <chrono>
#include <optional>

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

RootProof ProveRootMoves(const Position& pos, Prover& prover,
                         const std::vector<uint32_t>& databaseKeys, bool useDatabase,
                         uint64_t budgetMs, const Prover::Poll& stopRequested) {
    const Clock::time_point start = Clock::now();
    RootProof proof;
    proof.pieces = pos.moveCount;
    std::array<bool, 7> playable{};
    int playableCount = 0;
    for (int c = 0; c < 7; ++c) {
        playable[c] = pos.freeRow[c + 1] != 0;
        playableCount += playable[c] ? 1 : 0;
    }
    proof.allowed = playable;
    const std::optional<solver::Position> position = SolverPosition(pos);
    // With a single move there is nothing to choose.
    if (!position || playableCount < 2 || budgetMs == 0) return proof;

    const Clock::time_point deadline = start + std::chrono::milliseconds(budgetMs);
    bool stopped = false;
    const auto poll = [&] {
        stopped = stopped || Clock::now() >= deadline || (stopRequested && stopRequested());
        return stopped;
    };
    prover.SetDatabase(databaseKeys);

    proof.outcome = prover.Prove(Prover::Request{*position, playable, true, useDatabase, deadline},
                                 nullptr, poll);
    const std::optional<int> decided = DecidedOutcome(proof, playable);
    if (!decided) {
        // Not every column is proven, but a column proven lost is never better than one
        // still open: the search leaves the lost ones out as long as one is left.
        std::array<bool, 7> notLost = playable;
        bool anyLeft = false;
        for (int c = 0; c < 7; ++c) {
            notLost[c] = playable[c] && !(proof.outcome[c] && *proof.outcome[c] < 0);
            anyLeft = anyLeft || notLost[c];
        }
        if (anyLeft) proof.allowed = notLost;
    } else {
        proof.restricted = true;
        for (int c = 0; c < 7; ++c) proof.allowed[c] = proof.outcome[c] == decided;

        // Among won or lost columns the exact scores tell the quickest win and the
        // longest resistance; a draw is a draw.
        if (*decided != 0 && !poll()) {
            proof.exact = prover.Prove(
                Prover::Request{*position, proof.allowed, false, false, deadline}, nullptr, poll);
            bool complete = true;
            int best = -solver::kCells;
            for (int c = 0; c < 7; ++c) {
                if (!proof.allowed[c]) continue;
                complete = complete && proof.exact[c].has_value();
                if (proof.exact[c]) best = std::max(best, *proof.exact[c]);
            }
            if (complete)
                for (int c = 0; c < 7; ++c)
                    proof.allowed[c] = proof.allowed[c] && proof.exact[c] == best;
        }
    }
    proof.milliseconds = static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start).count());
    return proof;
}

}  // namespace trevalk
