#include "control/review.h"

#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>

#include "solver/solver.h"

namespace trevalk {
namespace {

// Columns from the centre outwards: among equal columns the review names the most central.
constexpr std::array<int, 7> kCentreFirst = {3, 2, 4, 1, 5, 0, 6};

// The database ends searches at eight pieces: positions of up to seven pieces are solved
// with it (their moves lead to eight), the later ones without.
constexpr int kLastDatabasePosition = 7;

// The review's work, shared by the proof threads. Each position n of the game (the one
// before move n + 1; the last one after the last move) is solved once (its best value),
// and each move is then judged from the values of the positions before and after it,
// with a few questions about the other columns. The threads take the latest position
// not yet solved, and judge a move as soon as both its positions are: the later positions
// leave in the shared table what the earlier ones need.
class ReviewWork {
  public:
    ReviewWork(const std::vector<int>& columns, const ReviewOptions& options)
        : columns_(columns),
          options_(options),
          count_(static_cast<int>(columns.size())),
          positions_(columns.size() + 1),
          values_(columns.size() + 1),
          solving_(columns.size() + 1, 0),
          judging_(columns.size(), 0),
          moves_(columns.size()) {
        for (int n = 0; n < count_; ++n) {
            solver::Position next = positions_[static_cast<size_t>(n)];
            next.Play(columns_[static_cast<size_t>(n)] - 1);
            positions_[static_cast<size_t>(n) + 1] = next;
        }
    }

    // Positions low..high (the moves played from them) are this phase's work.
    void SetPhase(int low, int high) {
        const std::lock_guard lock(mutex_);
        low_ = low;
        high_ = high;
    }

    // One proof thread's share of the phase: returns when the phase is done or stopped.
    void Work(solver::Solver& solver) {
        std::unique_lock lock(mutex_);
        for (;;) {
            if (stopped_) return;
            int move = -1;
            int position = -1;
            bool pending = false;
            for (int n = std::min(high_, count_ - 1); n >= low_ && move < 0; --n) {
                if (judging_[static_cast<size_t>(n)] != 0) continue;
                pending = true;
                if (values_[static_cast<size_t>(n)] && (AfterIsKnown(n) || values_[n + 1u]))
                    move = n;
            }
            for (int n = high_; n >= low_ && move < 0 && position < 0; --n)
                if (solving_[static_cast<size_t>(n)] == 0 && NeedsValue(n)) position = n;
            if (move < 0 && position < 0) {
                if (!pending) return;
                changed_.wait(lock);
                continue;
            }
            const bool useDatabase = low_ <= kLastDatabasePosition;
            if (move >= 0) {
                judging_[static_cast<size_t>(move)] = 1;
                const ReviewValue before = *values_[static_cast<size_t>(move)];
                const std::optional<ReviewValue> later = values_[move + 1u];
                lock.unlock();
                const std::optional<MoveReview> judged =
                    Judge(solver, move, before, later, useDatabase);
                lock.lock();
                if (!judged) {
                    stopped_ = true;
                } else {
                    moves_[static_cast<size_t>(move)] = *judged;
                    arrived_.push_back(*judged);
                }
            } else {
                solving_[static_cast<size_t>(position)] = 1;
                lock.unlock();
                const std::optional<ReviewValue> value = Solve(solver, position, useDatabase);
                lock.lock();
                if (!value)
                    stopped_ = true;
                else
                    values_[static_cast<size_t>(position)] = value;
            }
            changed_.notify_all();
        }
    }

    // Ends the work: the threads return at their next look, their searches stop.
    void Stop() {
        const std::lock_guard lock(mutex_);
        stopped_ = true;
        changed_.notify_all();
    }

    // The moves judged since the last call, in the order they were judged.
    std::vector<MoveReview> TakeArrived() {
        const std::lock_guard lock(mutex_);
        std::vector<MoveReview> arrived;
        arrived.swap(arrived_);
        return arrived;
    }

    bool Stopped() const {
        const std::lock_guard lock(mutex_);
        return stopped_;
    }

    GameReview Result() const {
        const std::lock_guard lock(mutex_);
        GameReview review;
        review.stopped = stopped_;
        for (const MoveReview& move : moves_)
            if (move.number != 0) review.moves.push_back(move);
        if (review.moves.size() != moves_.size()) review.stopped = true;
        return review;
    }

  private:
    // The move played from position n wins or fills the board: its value needs no search.
    bool AfterIsKnown(int n) const {
        return positions_[static_cast<size_t>(n)].IsWinningMove(columns_[static_cast<size_t>(n)] -
                                                                1) ||
               n + 1 == solver::kCells;
    }
    // Every position before a move has a value to find, and the last one after the last
    // move unless that move ended the game.
    bool NeedsValue(int n) const { return n < count_ || !AfterIsKnown(n - 1); }

    // The score of an immediate win from a position of n pieces.
    static int WinNow(int n) { return (solver::kCells + 1 - n) / 2; }

    // The best value of position n: exact from options_.exactFromPieces on, its result
    // before. Nothing when stopped.
    std::optional<ReviewValue> Solve(solver::Solver& solver, int n, bool useDatabase) const {
        const solver::Position& position = positions_[static_cast<size_t>(n)];
        if (position.CanWinNext()) return ReviewValue{WinNow(n), true};
        // Where the database ends the searches, their results are signs only.
        const bool exact = n >= options_.exactFromPieces && !useDatabase;
        const int score = solver.Solve(position, !exact, useDatabase);
        if (solver.Stopped()) return std::nullopt;
        return ReviewValue{score, exact || score == 0};
    }

    // Does the column (0..6) reach target (a score for the side to move) in position n?
    // Nothing when stopped.
    static std::optional<bool> Reaches(solver::Solver& solver, const solver::Position& position,
                                       int column, int target, bool useDatabase) {
        if (position.IsWinningMove(column)) return WinNow(position.MoveCount()) >= target;
        solver::Position child = position;
        child.Play(column);
        const bool reaches = !solver.Exceeds(child, -target, useDatabase);
        if (solver.Stopped()) return std::nullopt;
        return reaches;
    }

    // The first column from the centre outwards other than `except` that reaches target
    // in position n (-1: none). Nothing when stopped.
    static std::optional<int> FirstReaching(solver::Solver& solver,
                                            const solver::Position& position, int target,
                                            int except, bool useDatabase) {
        for (const int c : kCentreFirst) {
            if (c == except || !position.CanPlay(c)) continue;
            const std::optional<bool> reaches = Reaches(solver, position, c, target, useDatabase);
            if (!reaches) return std::nullopt;
            if (*reaches) return c;
        }
        return -1;
    }

    std::optional<MoveReview> Judge(solver::Solver& solver, int n, const ReviewValue& before,
                                    const std::optional<ReviewValue>& later,
                                    bool useDatabase) const {
        const solver::Position& position = positions_[static_cast<size_t>(n)];
        MoveReview move;
        move.number = n + 1;
        move.column = columns_[static_cast<size_t>(n)];
        move.yellow = n % 2 == 0;
        move.before = before;
        if (position.IsWinningMove(move.column - 1))
            move.after = {WinNow(n), true};
        else if (n + 1 == solver::kCells)
            move.after = {0, true};
        else
            move.after = later->Negated();
        for (int c = 0; c < solver::kWidth; ++c) move.openColumns += position.CanPlay(c) ? 1 : 0;
        move.bestColumn = move.column;
        const int played = move.column - 1;
        // The target a best column reaches: its exact score where known, else its result
        // (a score of at least 1 wins, of at least 0 does not lose).
        const int best = before.exact ? before.score : before.Sign();
        if (move.after.Sign() < before.Sign()) {
            move.mark = MoveMark::Blunder;
        } else if (before.exact && move.after.exact && move.after.score < before.score) {
            move.mark = MoveMark::Inaccuracy;
        } else {
            // The move keeps the best value; was it the only move that keeps the result?
            if (before.Sign() >= 0 && move.openColumns > 1) {
                const std::optional<int> other =
                    FirstReaching(solver, position, before.Sign(), played, useDatabase);
                if (!other) return std::nullopt;
                if (*other < 0) move.mark = MoveMark::OnlyMove;
            }
            return move;
        }
        const std::optional<int> column =
            FirstReaching(solver, position, best, played, useDatabase);
        if (!column) return std::nullopt;
        if (*column >= 0) move.bestColumn = *column + 1;
        return move;
    }

    const std::vector<int>& columns_;
    const ReviewOptions& options_;
    const int count_;
    std::vector<solver::Position> positions_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::optional<ReviewValue>> values_;
    std::vector<char> solving_;  // taken by a thread
    std::vector<char> judging_;  // taken by a thread
    std::vector<MoveReview> moves_;
    std::vector<MoveReview> arrived_;
    int low_ = 0;
    int high_ = -1;
    bool stopped_ = false;
};

}  // namespace

std::string ReviewValue::Text() const {
    if (exact || score == 0) return std::to_string(score);
    return score > 0 ? "+" : "-";
}

const char* MoveMarkText(MoveMark mark) {
    switch (mark) {
        case MoveMark::Blunder:
            return "??";
        case MoveMark::Inaccuracy:
            return "?";
        case MoveMark::OnlyMove:
            return "!";
        case MoveMark::None:
            break;
    }
    return "";
}

MoveStringProblem ReadReviewGame(std::string_view moves, std::vector<int>& columns) {
    std::vector<int> read;
    solver::Position position;
    bool over = false;
    for (const char ch : moves) {
        if (ch < '1' || ch > '7') return MoveStringProblem::BadCharacter;
        if (over) return MoveStringProblem::MoveAfterFour;
        const int column = ch - '0';
        if (!position.CanPlay(column - 1)) return MoveStringProblem::FullColumn;
        over = position.IsWinningMove(column - 1);
        position.Play(column - 1);
        read.push_back(column);
    }
    columns = std::move(read);
    return MoveStringProblem::None;
}

GameReview ReviewGame(const std::vector<int>& columns, Prover& prover, const BookData* book,
                      const ReviewOptions& options, const OnMoveReviewed& onMove,
                      const Prover::Poll& stop) {
    if (columns.empty()) return {};
    if (book != nullptr) prover.SetDatabase(*book);
    ReviewWork work(columns, options);
    const auto deliver = [&] {
        for (const MoveReview& move : work.TakeArrived())
            if (onMove) onMove(move);
    };
    // Delivers the moves judged meanwhile on this thread, and passes a stop on.
    const Prover::Poll poll = [&] {
        deliver();
        if (!stop || !stop()) return false;
        work.Stop();
        return true;
    };
    const auto task = [&](solver::Solver& solver, int) { work.Work(solver); };
    // Positions from eight pieces on without the database, then the first ones with it
    // (the table holds one kind of result at a time).
    const int count = static_cast<int>(columns.size());
    if (stop && stop()) work.Stop();
    if (count > kLastDatabasePosition && !work.Stopped()) {
        work.SetPhase(kLastDatabasePosition + 1, count);
        prover.RunOnThreads(0, false, task, poll);
    }
    if (!work.Stopped() && !(stop && stop())) {
        work.SetPhase(0, std::min(count, kLastDatabasePosition));
        prover.RunOnThreads(0, true, task, poll);
    }
    deliver();
    return work.Result();
}

}  // namespace trevalk
