#include "control/proof.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <iterator>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>

#include "solver/database_key.h"

namespace trevalk {
namespace {

// Columns from the centre outwards: the likeliest wins first, and the longest proofs
// started early.
constexpr std::array<int, 7> kProofOrder = {3, 2, 4, 1, 5, 0, 6};

// Positions the asking thread may search alone before it wakes the other proof threads
// (about a quarter of a millisecond). 8,192 kept the other cores idle for longer: with
// 2,048 the proofs of Test_L2_R2 took 4-8 % less wall time on two cores, with the
// processor time within 2 % (measured when these positions were a pass of their own).
constexpr uint64_t kInlineBudget = 2048;

// How often the asking thread looks at the caller while proofs run.
constexpr auto kPollInterval = std::chrono::milliseconds(5);

// How often a thread waiting to help a search looks whether it can.
constexpr auto kHelpCheckInterval = std::chrono::milliseconds(1);

// A solver's poll hook that calls look at most once every kPollInterval (the solver calls
// its hook every thousand positions or so).
std::function<bool()> EveryPollInterval(std::function<bool()> look) {
    return [look = std::move(look), last = std::chrono::steady_clock::now()]() mutable {
        const auto now = std::chrono::steady_clock::now();
        if (now - last < kPollInterval) return false;
        last = now;
        return look();
    };
}

// Win (1), draw (0) or loss (-1) of the side to move, who cannot win at once; meaningless
// when the solver stopped. After a win the solver's WinningColumn() names the column whose
// search proved it, as after Solve.
//
// Two quick questions come first: does the game end within the nearer two thirds of the
// moves it can still last, won (asked first with winFirst) or lost? A search for so near
// an end is cut short wherever that end has become out of reach, and in positions where
// one side wins soon it settles the sign with far fewer positions than "is it won?" and
// "is it lost?" (Test_L2_R1: 0.28 M positions against 0.46 M; where the game goes on long,
// as in Test_L2_R2 and random positions of 8-11 moves, within 1 % of them). At half the
// moves the quick questions cost more than they save in long games (+11 % on
// Test_L2_R2), and at three quarters they save less. Where the database decides, scores
// are signs and only the sign questions apply.
int ProveSign(solver::Solver& s, const solver::Position& position, bool winFirst) {
    if (s.OracleApplies(position.MoveCount())) return s.Solve(position, true);
    const solver::Solver::Range range = solver::Solver::InitialRange(position, false);
    int low = range.low;
    int high = range.high;
    // r <= value: the score is at most r; above value: at least r.
    const auto ask = [&](int value) {
        const int r = s.NullWindow(position, value);
        if (r <= value)
            high = std::min(high, r);
        else
            low = std::max(low, r);
    };
    const int quickWin = high * 2 / 3;
    const int quickLoss = low * 2 / 3;
    for (const int value :
         winFirst ? std::array{quickWin, quickLoss} : std::array{quickLoss, quickWin}) {
        if (low > 0 || high < 0 || s.Stopped()) break;  // the sign is known
        if (value >= low && value < high) ask(value);
    }
    low = std::clamp(low, -1, 1);
    high = std::clamp(high, -1, 1);
    while (low < high && !s.Stopped()) ask(solver::Solver::NextProbe(low, high));
    return low;
}

int ThreadsFor(int requested) {
    if (requested > 0) return requested;
    const unsigned cores = std::thread::hardware_concurrency();
    return cores == 0 ? 1 : static_cast<int>(cores);
}

}  // namespace

// Threads kept from one proof to the next: starting threads for every proof would cost
// more than many of the proofs themselves.
class Prover::Pool {
  public:
    ~Pool() {
        {
            const std::lock_guard lock(mutex_);
            quit_ = true;
        }
        wake_.notify_all();
        for (std::thread& t : threads_) t.join();
    }

    int Start(int count, std::function<void(int)> task) {
        while (static_cast<int>(threads_.size()) < count) {
            try {
                threads_.emplace_back(&Pool::Loop, this, static_cast<int>(threads_.size()),
                                      generation_);
            } catch (const std::system_error&) {
                break;  // go on with the threads there are
            }
        }
        count = std::min(count, static_cast<int>(threads_.size()));
        if (count == 0) return 0;
        std::unique_lock lock(mutex_);
        // The last task's threads may still be on their way out of it.
        idle_.wait(lock, [&] { return busy_ == 0; });
        task_ = std::move(task);
        wanted_ = count;
        busy_ = count;
        ++generation_;
        lock.unlock();
        wake_.notify_all();
        return count;
    }

  private:
    void Loop(int index, uint64_t seen) {
        for (;;) {
            {
                std::unique_lock lock(mutex_);
                wake_.wait(lock, [&] { return quit_ || generation_ != seen; });
                if (quit_) return;
                seen = generation_;
                if (index >= wanted_) continue;
            }
            task_(index);
            const std::lock_guard lock(mutex_);
            if (--busy_ == 0) idle_.notify_all();
        }
    }

    std::vector<std::thread> threads_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::condition_variable idle_;
    std::function<void(int)> task_;
    uint64_t generation_ = 0;
    int wanted_ = 0;
    int busy_ = 0;
    bool quit_ = false;
};

int Prover::StartTask(int count, std::function<void(int)> task) {
    if (!pool_) pool_ = std::make_unique<Pool>();
    return pool_->Start(count, std::move(task));
}

Prover::Prover(int threads, int log2TableSize)
    : threads_(ThreadsFor(threads)), log2TableSize_(log2TableSize) {}

Prover::~Prover() = default;

void Prover::SetDatabase(const std::vector<uint32_t>& taggedKeys) {
    databaseRevision_ = 0;
    if (taggedKeys == databaseWords_) return;
    databaseWords_ = taggedKeys;
    UpdateDatabase();
}

void Prover::SetDatabase(const BookData& book) {
    const std::vector<uint32_t>& keys = book.databaseKeys;
    if (book.databaseRevision != 0 && book.databaseRevision == databaseRevision_ &&
        keys.data() == databaseSource_ && keys.size() == databaseWords_.size())
        return;
    SetDatabase(keys);
    databaseSource_ = keys.data();
    databaseRevision_ = book.databaseRevision;
}

bool Prover::LoadProofDatabase(const std::string& folder, std::string* error) {
    DataFileReport report;
    return LoadProofDatabase(folder, report, error);
}

bool Prover::LoadProofDatabase(const std::string& folder, DataFileReport& report,
                               std::string* error) {
    // Checked against the manifest of the shipped files first: a damaged layer is left
    // out rather than allowed to decide a proof wrongly.
    DataFile checked = ReadDataFile(folder, kProofDatabaseName);
    solver::EightPieceTable file;
    std::string problem;
    bool loaded = false;
    if (checked.state == DataFileState::Good) {
        loaded = file.Load(folder + "/" + kProofDatabaseName, problem);
        if (!loaded) checked.state = DataFileState::Damaged;
    } else {
        problem =
            std::string(kProofDatabaseName) + ": " + std::string(DataFileStateText(checked.state));
    }
    report.Add(checked);
    std::vector<uint32_t> words = loaded ? file.Words() : std::vector<uint32_t>{};
    if (error != nullptr) *error = problem;
    if (words != proofWords_) {
        proofWords_ = std::move(words);
        UpdateDatabase();
    }
    return loaded;
}

void Prover::UpdateDatabase() {
    std::vector<uint32_t> merged;
    merged.reserve(databaseWords_.size() + proofWords_.size());
    std::merge(databaseWords_.begin(), databaseWords_.end(), proofWords_.begin(), proofWords_.end(),
               std::back_inserter(merged));
    database_.SetWords(std::move(merged));
    // The solvers keep a reference to the table: set the oracle again (which also drops
    // results another database decided).
    for (auto& s : solvers_) {
        if (database_.Size() == 0)
            s->SetEightPieceOracle(nullptr);
        else
            s->SetEightPieceOracle(solver::MakeEightPieceOracle(database_));
    }
}

bool Prover::DatabaseDecides(int pieces, bool useDatabase) const {
    return useDatabase && database_.Size() != 0 && pieces + 1 <= 8;
}

void Prover::Prepare() {
    EnsureSolvers();
    // The asking thread is the first proof thread.
    if (threads_ > 1) StartTask(threads_ - 1, [](int) {});
}

void Prover::EnsureSolvers() {
    if (!solvers_.empty()) return;
    solvers_.push_back(std::make_unique<solver::Solver>(log2TableSize_));
    if (database_.Size() != 0)
        solvers_[0]->SetEightPieceOracle(solver::MakeEightPieceOracle(database_));
    for (int i = 1; i < threads_; ++i)
        solvers_.push_back(
            std::make_unique<solver::Solver>(solver::Solver::SharingTableWith(*solvers_[0])));
}

ColumnScores Prover::Prove(const Request& request, const OnProven& onProven, const Poll& poll) {
    ColumnScores scores;
    const solver::Position& position = request.position;
    std::vector<int> jobs;
    for (const int column : kProofOrder)
        if (request.open[column] && position.CanPlay(column)) jobs.push_back(column);
    if (jobs.empty()) return scores;

    EnsureSolvers();
    // Every solver keeps to the request's deadline until this proof ends.
    struct Deadline {
        std::vector<std::unique_ptr<solver::Solver>>& solvers;
        Deadline(std::vector<std::unique_ptr<solver::Solver>>& all,
                 solver::Solver::Clock::time_point at)
            : solvers(all) {
            for (auto& s : solvers) s->SetDeadline(at);
        }
        ~Deadline() {
            for (auto& s : solvers) s->SetDeadline(solver::Solver::NoDeadline());
        }
    } deadline(solvers_, request.deadline);
    const bool database = DatabaseDecides(position.MoveCount(), request.useDatabase);
    const bool weak = request.weak || database;
    // Once, before any thread starts: the solvers share the table.
    solvers_[0]->PrepareTable(database);

    uint64_t nodesBefore = 0;
    for (const auto& s : solvers_) nodesBefore += s->NodeCount();
    const auto countNodes = [&] {
        uint64_t nodesAfter = 0;
        for (const auto& s : solvers_) nodesAfter += s->NodeCount();
        nodeCount_ += nodesAfter - nodesBefore;
    };
    // The score of a column; meaningless when the solver stopped.
    const auto columnScore = [&](solver::Solver& s, int column) {
        if (position.IsWinningMove(column))
            return weak ? 1 : (solver::kCells + 1 - position.MoveCount()) / 2;
        solver::Position child = position;
        child.Play(column);
        return -s.Solve(child, weak, request.useDatabase);
    };

    const int wanted =
        request.threads > 0 && request.threads < threads_ ? request.threads : threads_;

    // A column's proof is a series of null-window searches of the position after the move,
    // each narrowing the range of the opponent's score there, until the range is a single
    // value (for a weak proof: "does the opponent win?", then, unless so, "does the
    // opponent lose?"). Each thread takes the next column; once none is left, an idle thread
    // joins a column still being proven with a search at another value of its range
    // (nearest the one running, below first: for a weak proof the other question), and a
    // thread whose column has no search left to start takes another. A search made useless
    // by another's answer is stopped. A thread with nothing left to start helps a search
    // under way that has no helper yet, from the other end of its moves, or ends.
    struct Job {
        int column;
        solver::Solver::Range range;               // of the opponent's score after the move
        std::vector<std::pair<int, int>> running;  // value searched, thread
        bool proven = false;
    };
    std::vector<Job> work;
    // The signs of the columns' results known so far. Where the side to move wins more of
    // them than it loses, a weak proof asks first whether the column wins (the one search a
    // won column needs) instead of whether it loses (the one search a lost column needs).
    int wins = 0;
    int losses = 0;
    for (int column = 0; column < solver::kWidth; ++column)
        if (position.CanPlay(column) && position.IsWinningMove(column)) ++wins;
    for (const int column : jobs) {
        solver::Position child = position;
        child.Play(column);
        const solver::Solver::Range range = solver::Solver::InitialRange(child, weak);
        // Decided without a search: an immediate win, a reply that wins at once, or the
        // last square of the board (its range is the draw alone).
        if (position.IsWinningMove(column) || child.CanWinNext() || range.low >= range.high) {
            const int score = columnScore(*solvers_[0], column);
            scores[column] = score;
            if (score < 0) ++losses;
            if (onProven && onProven(column, score)) {
                countNodes();
                return scores;
            }
            continue;
        }
        work.push_back(Job{column, range, {}});
    }
    size_t nextJob = 0;
    std::atomic<bool> cancelled{false};
    std::vector<std::atomic<bool>> stops(static_cast<size_t>(threads_));
    // Per thread: the moves its search has refuted at the top (Solver::SetRootProgress).
    std::vector<std::atomic<int>> progress(static_cast<size_t>(threads_));
    // Set with a thread's stop when only its search, not the proofs, is to end.
    std::vector<char> redirected(static_cast<size_t>(threads_), 0);
    std::mutex mutex;
    std::condition_variable changed;
    std::vector<std::pair<int, int>> proven;  // column, score
    int running = 0;

    const auto stopAll = [&] {
        cancelled = true;
        for (std::atomic<bool>& flag : stops) flag = true;
    };
    // A value of the job's range that no thread searches yet; nothing when none is left.
    const auto freeValue = [&](const Job& job) -> std::optional<int> {
        const auto [low, high] = job.range;
        if (job.proven || low >= high) return std::nullopt;
        const auto busy = [&](int value) {
            return std::any_of(job.running.begin(), job.running.end(),
                               [&](const auto& r) { return r.first == value; });
        };
        const int probe = weak && low < 0 && high > 0 && wins > losses
                              ? -1
                              : solver::Solver::NextProbe(low, high);
        for (int distance = 0; probe - distance >= low || probe + distance < high; ++distance) {
            if (probe - distance >= low && !busy(probe - distance)) return probe - distance;
            if (probe + distance < high && !busy(probe + distance)) return probe + distance;
        }
        return std::nullopt;
    };
    // Stops the job's searches at values outside its range (all of them once it is proven).
    const auto stopUseless = [&](Job& job) {
        for (const auto& [value, thread] : job.running) {
            if (!job.proven && value >= job.range.low && value < job.range.high) continue;
            redirected[static_cast<size_t>(thread)] = 1;
            stops[static_cast<size_t>(thread)] = true;
        }
    };

    // Hands the results that arrived to the caller, and asks it whether to stop.
    const auto deliver = [&](bool finished) {
        std::vector<std::pair<int, int>> arrived;
        {
            const std::lock_guard lock(mutex);
            arrived.swap(proven);
        }
        for (const auto& [column, score] : arrived) {
            scores[column] = score;
            if (onProven && onProven(column, score)) stopAll();
        }
        if (!finished && poll && poll()) stopAll();
    };

    // The asking thread's look at the caller, from within its searches and while it waits.
    std::function<bool()> lookAfterCaller = EveryPollInterval([&] {
        deliver(false);
        return false;  // a stop comes through the stop flags
    });

    const auto prove = [&](int me) {
        solver::Solver& s = *solvers_[static_cast<size_t>(me)];
        std::atomic<bool>& myStop = stops[static_cast<size_t>(me)];
        s.SetStopFlag(&myStop);
        s.SetRootProgress(&progress[static_cast<size_t>(me)]);
        std::unique_lock lock(mutex);
        Job* job = nullptr;
        for (;;) {
            if (cancelled) break;
            std::optional<int> value;
            bool helping = false;
            if (job != nullptr) value = freeValue(*job);  // the same column, if it needs more
            if (!value) {
                job = nullptr;
                if (nextJob < work.size()) {
                    job = &work[nextJob++];
                    value = freeValue(*job);
                } else {
                    for (Job& j : work) {
                        if ((value = freeValue(j))) {
                            job = &j;
                            break;
                        }
                    }
                }
                // Nothing left to start: help a search under way that has no helper yet,
                // from the other end of its moves, once it has refuted its first move
                // (before that it may well be about to cut off, and help would be wasted).
                bool helpLater = false;
                for (size_t i = 0; !value && i < work.size(); ++i) {
                    if (work[i].proven) continue;  // its searches are on their way out
                    for (const auto& search : work[i].running) {
                        const int v = search.first;
                        if (v < work[i].range.low || v >= work[i].range.high) continue;
                        if (std::count_if(work[i].running.begin(), work[i].running.end(),
                                          [&](const auto& r) { return r.first == v; }) == 1) {
                            if (progress[static_cast<size_t>(search.second)] == 0) {
                                helpLater = true;
                                continue;
                            }
                            job = &work[i];
                            value = v;
                            helping = true;
                            break;
                        }
                    }
                }
                if (!value && helpLater) {
                    // The asking thread goes on looking after the caller meanwhile.
                    if (me == 0) {
                        lock.unlock();
                        lookAfterCaller();
                        lock.lock();
                    }
                    changed.wait_for(lock, kHelpCheckInterval);
                    continue;
                }
                if (!value) break;
            }
            job->running.emplace_back(*value, me);
            progress[static_cast<size_t>(me)] = 0;
            lock.unlock();
            solver::Position child = position;
            child.Play(job->column);
            const int result = s.NullWindow(child, *value, request.useDatabase, helping);
            lock.lock();
            std::erase(job->running, std::pair{*value, me});
            // A thread waiting to help looks again: the search it waited on may be over.
            changed.notify_all();
            // Set when another search made this one useless (even just after it finished),
            // or when everything stops, which the loop's test catches.
            myStop = false;
            const bool wasRedirected = redirected[static_cast<size_t>(me)] != 0;
            redirected[static_cast<size_t>(me)] = 0;
            // Stopped for another's answer: go on; at the deadline: end.
            if (s.Stopped() && !wasRedirected) break;
            if (s.Stopped() || job->proven) continue;
            // result <= value: the score is at most result; above value: at least result.
            auto& [low, high] = job->range;
            if (result <= *value)
                high = std::max(low, std::min(high, result));
            else
                low = std::min(high, std::max(low, result));
            if (low == high) {
                job->proven = true;
                if (low != 0) ++(low < 0 ? wins : losses);
                // The asking thread picks the result up at its next poll.
                proven.emplace_back(job->column, -low);
            }
            stopUseless(*job);
        }
        s.SetStopFlag(nullptr);
        s.SetRootProgress(nullptr);
        --running;
        changed.notify_all();
    };

    // This thread proves too, as thread 0 (handing its work to another thread would cost
    // more than its polls), and looks after the caller every few milliseconds from within
    // its searches; the pool's threads are the others. Most proofs are short, and cost less
    // than waking other threads for them: those start only once this thread has searched
    // kInlineBudget positions, and join the proofs where they stand.
    running = 1;
    {
        solver::Solver& own = *solvers_[0];
        const uint64_t ownStart = own.NodeCount();
        bool poolStarted = wanted <= 1;
        own.SetPollHook([&] {
            if (!poolStarted && own.NodeCount() - ownStart >= kInlineBudget) {
                poolStarted = true;
                {
                    const std::lock_guard lock(mutex);
                    running += wanted - 1;
                }
                const int started = StartTask(wanted - 1, [&](int i) { prove(i + 1); });
                if (started < wanted - 1) {
                    const std::lock_guard lock(mutex);
                    running -= wanted - 1 - started;
                }
            }
            return lookAfterCaller();
        });
        prove(0);
        own.SetPollHook(nullptr);
    }

    // Then waits for the other threads.
    for (;;) {
        bool finished = false;
        {
            std::unique_lock lock(mutex);
            changed.wait_for(lock, kPollInterval, [&] { return running == 0; });
            finished = running == 0;
        }
        deliver(finished);
        if (finished) break;
    }
    countNodes();
    return scores;
}

void Prover::RunOnThreads(int threads, bool databaseScores, const SolverTask& task,
                          const Poll& poll) {
    EnsureSolvers();
    const int wanted = threads > 0 && threads < threads_ ? threads : threads_;
    solvers_[0]->PrepareTable(databaseScores);
    std::atomic<bool> stop{false};
    uint64_t nodesBefore = 0;
    for (const auto& s : solvers_) {
        nodesBefore += s->NodeCount();
        s->SetStopFlag(&stop);
    }
    std::mutex mutex;
    std::condition_variable finished;
    int running = wanted;
    // Every task runs on a pool thread: the asking thread only looks after the caller.
    const int started = StartTask(wanted, [&](int index) {
        task(*solvers_[static_cast<size_t>(index)], index);
        const std::lock_guard lock(mutex);
        --running;
        finished.notify_all();
    });
    if (started == 0) {
        // No thread could be started: the asking thread searches alone.
        solver::Solver& own = *solvers_[0];
        own.SetPollHook(EveryPollInterval([&] { return poll && poll(); }));
        task(own, 0);
        own.SetPollHook(nullptr);
    }
    std::unique_lock lock(mutex);
    running -= started == 0 ? wanted : wanted - started;
    while (!finished.wait_for(lock, kPollInterval, [&] { return running == 0; })) {
        lock.unlock();
        if (!stop && poll && poll()) stop = true;
        lock.lock();
    }
    lock.unlock();
    uint64_t nodesAfter = 0;
    for (const auto& s : solvers_) {
        nodesAfter += s->NodeCount();
        s->SetStopFlag(nullptr);
    }
    nodeCount_ += nodesAfter - nodesBefore;
}

std::optional<int> Prover::ProvePosition(const solver::Position& position, const Poll& poll,
                                         int* winningColumn) {
    EnsureSolvers();
    solver::Solver& s = *solvers_[0];
    // Solve consults the database from eight pieces on, one piece later than the columns.
    s.PrepareTable(s.OracleApplies(position.MoveCount()));
    const uint64_t nodesBefore = s.NodeCount();
    // One search, which no other thread could share: it runs here and looks after the
    // caller every few milliseconds from within.
    s.SetPollHook(EveryPollInterval([&] { return poll && poll(); }));
    if (winningColumn != nullptr) *winningColumn = -1;
    const int v = position.CanWinNext() ? 1 : ProveSign(s, position, winningColumn != nullptr);
    // The search names the column whose search proved the win; where it cannot (an
    // immediate win, a proof the table or the database held whole), the table now holds
    // the proof, and each column's proof is cheap.
    if (winningColumn != nullptr && v > 0 && !s.Stopped() && !position.CanWinNext())
        *winningColumn = s.WinningColumn();
    for (const int column : kProofOrder) {
        if (winningColumn == nullptr || v <= 0 || s.Stopped() || *winningColumn >= 0) break;
        if (!position.CanPlay(column)) continue;
        bool wins = position.IsWinningMove(column);
        if (!wins) {
            solver::Position child = position;
            child.Play(column);
            wins = s.Loses(child) && !s.Stopped();
        }
        if (wins) *winningColumn = column;
    }
    s.SetPollHook(nullptr);
    nodeCount_ += s.NodeCount() - nodesBefore;
    if (s.Stopped()) return std::nullopt;
    return v;
}

}  // namespace trevalk
