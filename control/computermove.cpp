#include "control/computermove.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "control/rootproof.h"
#include "control/stopwatch.h"
#include "engine/board.h"
#include "engine/book.h"
#include "engine/search.h"

namespace trevalk {
namespace {

// The 0-based column and the score of a slot of the root list.
int32_t& RootColumn(SearchTables& tables, int slot) {
    return tables.moveOrder[slot][1];
}
int32_t& RootScore(SearchTables& tables, int slot) {
    return tables.orderScore[slot][1];
}

// Scores every playable root slot 1000 when colour completes four there, else -1000,
// and sorts the list. Returns the last winning slot's 0-based column, or -1.
int32_t ScoreImmediateWins(Engine& engine, int32_t colour) {
    SearchTables& tables = engine.tables;
    int32_t column = -1;
    for (int i = 0; i < 7; ++i) {
        const int32_t c = RootColumn(tables, i) + 1;
        const int32_t r = engine.pos.freeRow[c];
        if (r == 0) continue;
        ++engine.search.nodeCount;
        const bool wins = WinsAt(engine.pos, c, r, colour);
        RootScore(tables, i) = wins ? 1000 : -1000;
        if (wins) column = c - 1;
    }
    SortRootList(tables, 1, 7);
    return column;
}

// The root book choice: a random digit of the first matching record, mirrored for a
// mirrorKey match. Returns the 0-based column, or -1 (also for a full column).
int32_t RootBookColumn(Engine& engine) {
    const Position& pos = engine.pos;
    if (pos.moveCount >= 42) return -1;
    for (const BookRecord& record : engine.bookData.bookLists[pos.moveCount]) {
        if (record.bookDigits.empty()) continue;
        const bool lockMatch = record.key == pos.lockKey;
        if (!lockMatch && record.key != pos.mirrorKey) continue;
        const size_t index = static_cast<size_t>(engine.random.Next()) % record.bookDigits.size();
        const int32_t d = record.bookDigits[index] - '0';
        const int32_t column = lockMatch ? d - 1 : 7 - d;
        return pos.freeRow[column + 1] != 0 ? column : -1;
    }
    return -1;
}

bool BoardIsSymmetric(const Position& pos) {
    for (int32_t r = 1; r <= 6; ++r)
        for (int32_t c = 1; c <= 3; ++c)
            if (pos.board[c][r] != pos.board[8 - c][r]) return false;
    return true;
}

// The time policy of the deepening, in milliseconds: shares of the time per move.
class TimeBudget {
  public:
    // After a root move the deepening ends once this share of the time per move is used.
    static constexpr uint32_t kAfterRootMovePercent = 90;
    // After the last root move of a pass, this share already ends it.
    static constexpr uint32_t kAfterLastRootMovePercent = 60;
    // Beyond this share a pass deepens by one ply instead of two.
    static constexpr uint32_t kSingleStepPercent = 40;
    // The root proofs may use this share before the search starts (the search's own
    // shares count from the start of the move, so the proofs' time is taken from it).
    static constexpr uint32_t kRootProofPercent = 15;
    // Without a time limit the root proofs stop after this many milliseconds.
    static constexpr uint64_t kRootProofNoLimitMs = 1500;
    // At this share a root move still being searched is cut off and the best move found
    // so far is played, as on a move-now request: the time per move is never exceeded.
    static constexpr uint32_t kHardStopPercent = 95;

    explicit TimeBudget(const MoveLimits& limits) : limits_(limits) {}

    // Is more than percent % of the time per move used after elapsedMs?
    bool Beyond(uint32_t elapsedMs, uint32_t percent) const {
        return !limits_.noLimit && uint64_t{elapsedMs} * 100 > Share(percent);
    }
    // Is at least percent % of the time per move used?
    bool Reached(uint32_t elapsedMs, uint32_t percent) const {
        return !limits_.noLimit && uint64_t{elapsedMs} * 100 >= Share(percent);
    }
    bool Limited() const { return !limits_.noLimit; }
    uint64_t RootProofMs() const {
        return limits_.noLimit ? kRootProofNoLimitMs : Share(kRootProofPercent) / 100;
    }
    uint64_t HardStopMs() const { return Share(kHardStopPercent) / 100; }

  private:
    uint64_t Share(uint32_t percent) const { return limits_.timePerMoveMs * percent; }
    MoveLimits limits_;
};

// The iteratively deepened search of the root moves, with aspiration and null windows
// and a retry without the book when the book leads into a lost line.
class Deepening {
  public:
    // Only the columns (index 0..6) that allowed marks are searched and played.
    Deepening(Engine& engine, SearchUi& ui, const Stopwatch& clock, const TimeBudget& budget,
              int32_t colour, const std::array<bool, 7>& allowed, bool restricted)
        : engine_(engine),
          pos_(engine.pos),
          search_(engine.search),
          flags_(engine.flags),
          settings_(engine.settings),
          ui_(ui),
          clock_(clock),
          budget_(budget),
          colour_(colour),
          allowed_(allowed),
          restricted_(restricted) {}

    // Runs the passes until time, a decided root or a stop ends them. Returns the chosen
    // 0-based column (or -1 when no column is playable).
    int32_t Run() {
        search_.iterationDepth = 3;
        // The allowed columns need not be symmetric (some proofs may not have finished).
        rootSymmetric_ =
            (pos_.moveCount < 8 && settings_.bookEnabled) || restricted_ || !AllowedIsSymmetric()
                ? false
                : BoardIsSymmetric(pos_);
        ClearPv(engine_.tables);
        for (int i = 0; i < 7 && chosenColumn_ < 0; ++i)
            if (Searchable(RootColumn(i) + 1)) chosenColumn_ = RootColumn(i);
        for (uint32_t d = 3; d <= search_.iterationDepth; d += depthStep_) {
            RunPass(d);
            if (flags_.abortSearch) break;
            if (!AfterPass(d)) break;
            if (budget_.Reached(elapsed_, timePercent_)) break;
            if (stopDeepening_) break;
            if (pos_.moveCount < 8 && search_.iterationDepth > 8 && settings_.bookEnabled) break;
            if (!continueIteration_) {
                const bool singleStep = budget_.Limited() &&
                                        (budget_.Beyond(elapsed_, TimeBudget::kSingleStepPercent) ||
                                         pos_.moveCount < 10);
                depthStep_ = singleStep ? 1 : 2;
                search_.iterationDepth += depthStep_;
            } else {
                d -= 2;
            }
            shownMove_ = RootColumn(0) + 1;
        }
        return chosenColumn_;
    }

    int32_t ChosenValue() const { return chosenValue_; }
    // The searched column (0-based) ranked highest by the last pass among those allowed,
    // with its score; the chosen one when it is allowed. -1 when none is.
    std::pair<int32_t, int32_t> BestAllowed(const std::array<bool, 7>& allowed) {
        if (chosenColumn_ >= 0 && allowed[chosenColumn_]) return {chosenColumn_, chosenValue_};
        for (int i = 0; i < 7; ++i) {
            const int32_t c = RootColumn(i);
            if (pos_.freeRow[c + 1] != 0 && allowed[c]) return {c, RootScore(i)};
        }
        return {-1, 0};
    }
    int32_t SearchedCount() const { return searchedCount_; }
    // The table fill of the last report.
    uint32_t FillPermille() const { return fillPermille_; }

  private:
    int32_t& RootColumn(int slot) { return engine_.tables.moveOrder[slot][1]; }  // 0-based
    int32_t& RootScore(int slot) { return engine_.tables.orderScore[slot][1]; }
    bool Searchable(int32_t c) const { return pos_.freeRow[c] != 0 && allowed_[c - 1]; }
    bool AllowedIsSymmetric() const {
        for (int c = 0; c < 3; ++c)
            if (allowed_[c] != allowed_[6 - c]) return false;
        return true;
    }

    // One pass over the root moves at depth d.
    void RunPass(uint32_t d) {
        int start = 0;
        if (!continueIteration_) {
            if (d == 3) {
                alpha_ = -1000;
                beta_ = 1000;
            } else {
                beta_ = alpha_ + 11;
                alpha_ = alpha_ - 11;
            }
            best_ = -1000;
            searchedCount_ = 0;
        } else {
            start = searchedCount_;
            --searchedCount_;
        }
        search_.horizon = d;
        if (d > search_.maxPly) search_.maxPly = d;
        search_.ply = 1;
        elapsed_ = clock_.ElapsedMs();

        for (int i = start; i < 7 && !flags_.abortSearch; ++i) {
            const int32_t c = RootColumn(i) + 1;
            if (Searchable(c) && !(rootSymmetric_ && c > 4)) {
                ++searchedCount_;
                ReportProgress(d);
                if (!SearchRootMove(i, c)) break;
                elapsed_ = clock_.ElapsedMs();
            } else {
                RootScore(i) = -1020;
            }
            timePercent_ = (i == 6) ? TimeBudget::kAfterLastRootMovePercent
                                    : TimeBudget::kAfterRootMovePercent;
            if (budget_.Beyond(elapsed_, timePercent_)) {
                stopDeepening_ = true;
                if (!continueIteration_) break;
            }
        }
    }

    void ReportProgress(uint32_t d) {
        SearchReport report = SearchFigures(engine_, SearchReport::Stage::Deepening, elapsed_);
        report.column = shownMove_;
        report.value = shownValue_;
        report.depth = d;
        report.searchedCount = searchedCount_;
        report.principalVariation = PrincipalVariation(engine_.tables);
        fillPermille_ = report.tableFillPermille;
        ui_.ShowSearchReport(report);
        ui_.PumpEvents();
    }

    int32_t SearchChild(int32_t c, int32_t alpha, int32_t beta) {
        return -Search(engine_, -colour_, -beta, -alpha, c);
    }

    // Searches root move c of slot i: the first with an aspiration window, the others
    // with a null window and an open one after a fail high. False when the pass ends.
    bool SearchRootMove(int i, int32_t c) {
        ++search_.nodeCount;
        Play(pos_, c, colour_);
        int32_t v = SearchChild(c, alpha_, beta_);
        if (i == 0) chosenColumn_ = c - 1;
        if (flags_.abortSearch) {
            // An interrupted search proves nothing: the chosen move stays.
            Undo(pos_, c, colour_);
            return false;
        }
        if (i == 0) {
            if (v < alpha_) {
                alpha_ = -1000;
                beta_ = v;
                v = SearchChild(c, alpha_, beta_);
            } else if (v >= beta_) {
                alpha_ = v;
                beta_ = 1000;
                v = SearchChild(c, alpha_, beta_);
            }
            if (!flags_.abortSearch) Choose(c, v);
        } else if (v > alpha_) {
            // The null window failed high: search again with an open window.
            const int32_t oldAlpha = alpha_;
            alpha_ = v;
            beta_ = 1000;
            v = SearchChild(c, alpha_, beta_);
            if (!flags_.abortSearch && v > oldAlpha) {
                Choose(c, v);
                chosenColumn_ = c - 1;
            }
        }
        Undo(pos_, c, colour_);
        if (flags_.abortSearch) return false;
        RootScore(i) = v;
        if (v > best_) {
            best_ = v;
            shownMove_ = c;
            shownValue_ = v;
            if (v > alpha_) alpha_ = v;
            if (best_ > 700) {
                stopDeepening_ = true;
                return false;
            }
        }
        return true;
    }

    void Choose(int32_t c, int32_t v) {
        alpha_ = v;
        beta_ = v + 1;
        chosenValue_ = v;
        UpdatePv(engine_.tables, c, 1);
    }

    // Orders the root list after a pass and decides how the deepening goes on. False when
    // every move loses.
    bool AfterPass(uint32_t d) {
        SearchTables& tables = engine_.tables;
        if (d == 3) {
            firstCount_ = searchedCount_;
            SortRootList(tables, 1, 7);
            return true;
        }
        if (searchedCount_ > 1) SortRootList(tables, 1, searchedCount_);
        if (pos_.moveCount + search_.iterationDepth >= 42) {
            stopDeepening_ = true;
            SortRootList(tables, 1, 7);
        }
        if (RootScore(0) > 700) stopDeepening_ = true;
        if (settings_.bookEnabled && pos_.moveCount > 4 && best_ > -950 && best_ < -750) {
            // The book leads into a lost line: search the other moves without it.
            settings_.bookEnabled = false;
            stopDeepening_ = false;
            continueIteration_ = true;
            searchedCount_ = 1;
        } else if (pos_.moveCount > 8 && stopDeepening_ && searchedCount_ < firstCount_ &&
                   searchedCount_ >= 0 && searchedCount_ < 7 &&
                   ((RootScore(0) < -250 && RootScore(searchedCount_) > -250) ||
                    (RootScore(0) < -700 && RootScore(searchedCount_) > -700))) {
            // Moves that scored better in the previous pass are still unsearched.
            stopDeepening_ = false;
            continueIteration_ = true;
        } else {
            continueIteration_ = false;
        }
        return continueIteration_ || searchedCount_ != firstCount_ || search_.iterationDepth <= 8 ||
               RootScore(0) >= -700;
    }

    Engine& engine_;
    Position& pos_;
    SearchState& search_;
    ComputationFlags& flags_;
    EngineSettings& settings_;
    SearchUi& ui_;
    const Stopwatch& clock_;
    const TimeBudget& budget_;
    const int32_t colour_;
    const std::array<bool, 7> allowed_;
    const bool restricted_;
    bool rootSymmetric_ = false;

    int32_t chosenColumn_ = -1;
    int32_t chosenValue_ = 0;
    int32_t alpha_ = -1000;
    int32_t beta_ = 1000;
    int32_t best_ = -1000;
    int32_t shownMove_ = 4;
    int32_t shownValue_ = 0;
    int32_t searchedCount_ = 0;
    int32_t firstCount_ = 0;
    bool stopDeepening_ = false;
    bool continueIteration_ = false;
    uint32_t depthStep_ = 2;
    uint32_t timePercent_ = TimeBudget::kAfterRootMovePercent;
    uint32_t elapsed_ = 0;
    uint32_t fillPermille_ = 0;
};

// While it lives, the search's event pump also watches the clock: at the budget's hard
// stop it requests a move now, so the best move found so far is played in time. Every
// other hook is passed through unchanged.
class HardStop {
  public:
    HardStop(Engine& engine, const TimeBudget& budget, const Stopwatch& clock)
        : hooks_(engine.hooks),
          saved_(engine.hooks),
          flags_(engine.flags),
          // The stopwatch counts in steps of 10 ms: the clock here is finer.
          deadline_(std::chrono::steady_clock::now() +
                    std::chrono::milliseconds(budget.HardStopMs()) -
                    std::chrono::milliseconds(clock.ElapsedMs())) {
        if (!budget.Limited()) return;
        active_ = true;
        hooks_.context = this;
        hooks_.eventPump = [](void* self) { static_cast<HardStop*>(self)->Pump(); };
        hooks_.showStatus = [](void* self, const char* key) {
            static_cast<HardStop*>(self)->saved_.ShowStatus(key);
        };
    }
    // A move the clock ended is played like any other: the stop it requested goes with it,
    // so that the computer's series of games goes on.
    ~HardStop() {
        if (!active_) return;
        hooks_ = saved_;
        if (fired_ && flags_.moveNowRequested) flags_.abortSearch = false;
    }
    HardStop(const HardStop&) = delete;
    HardStop& operator=(const HardStop&) = delete;

  private:
    // The clock is read every kInterval calls: the pump runs at every search node.
    static constexpr uint32_t kInterval = 256;

    void Pump() {
        if (++calls_ % kInterval == 0 && !flags_.abortSearch &&
            std::chrono::steady_clock::now() >= deadline_) {
            flags_.moveNowRequested = true;
            flags_.abortSearch = true;
            fired_ = true;
        }
        saved_.RunEventPump();
    }

    EngineHooks& hooks_;
    const EngineHooks saved_;
    ComputationFlags& flags_;
    const std::chrono::steady_clock::time_point deadline_;
    uint32_t calls_ = 0;
    bool active_ = false;
    bool fired_ = false;

  public:
    std::chrono::steady_clock::time_point Deadline() const { return deadline_; }
};

// The start of a computer move: the window shows the computation, the counters, tables
// and the clock start afresh, and the noise generator moves on by a few draws.
void BeginMove(Engine& engine, SearchUi& ui, const MoveLimits& limits, Stopwatch& clock) {
    if (!limits.computerPlaysBothSides) ui.SetBoardCursor(BoardCursor::Hourglass);
    ui.EnableGameControls(false);
    engine.flags.abortSearch = false;
    ui.ClearSearchFigures();
    ui.SetVariationText("");
    engine.search.maxPly = 0;
    ui.SetStatusText(ui.Text("_calculating"));
    for (uint32_t n = TickCount() % 32; n > 0; --n) engine.random.Next();
    clock.Start();
    engine.search.nodeCount = 0;
    InitSearchTables(engine);
}

// An immediate win or a forced block: the 0-based column (value in value), or -1.
int32_t RootTactics(Engine& engine, SearchUi& ui, int32_t colour, int32_t& value) {
    SearchTables& tables = engine.tables;
    if (const int32_t win = ScoreImmediateWins(engine, colour); RootScore(tables, 0) == 1000) {
        value = 1000;
        return win;
    }
    if (const int32_t block = ScoreImmediateWins(engine, -colour); RootScore(tables, 0) == 1000) {
        value = 1000;
        ui.SetStatusText("");
        return block;
    }
    return -1;
}

// A move of the opening book: the 0-based column (value in value), or -1.
int32_t BookMove(Engine& engine, SearchUi& ui, int32_t& value) {
    const int32_t book = engine.settings.bookEnabled ? RootBookColumn(engine) : -1;
    if (book < 0) return -1;
    RootColumn(engine.tables, 0) = book;
    RootScore(engine.tables, 0) = 850;
    value = 850;
    ui.SetVariationText(ui.Text("_book"));
    ui.SetStatusText("");
    return book;
}

// The end of a cancelled computation: nothing is played.
void EndCancelled(SearchUi& ui, const MoveLimits& limits) {
    if (!limits.twoPersons) ui.SetStatusText("");
    ui.SetBoardCursor(BoardCursor::Cross);
    ui.EnableGameControls(true);
}

// The figures of the finished search. Returns the depth reached, at most the moves left.
uint32_t ReportFinal(Engine& engine, SearchUi& ui, const Stopwatch& clock,
                     const Deepening& deepening, int32_t column, int32_t value) {
    SearchReport report = SearchFigures(engine, SearchReport::Stage::MoveChosen, clock.ElapsedMs());
    report.depth = std::min<uint32_t>(report.depth, 42u - engine.pos.moveCount);
    report.column = column + 1;
    report.value = value;
    report.searchedCount = deepening.SearchedCount();
    report.tableFillPermille = deepening.FillPermille();
    report.principalVariation = PrincipalVariation(engine.tables);
    ui.ShowSearchReport(report);
    ui.PumpEvents();
    return report.depth;
}

// The end of a move: the chosen column is announced and the computation ends. A column
// that is full (possible only through a damaged book or a key collision) gives way to
// the first playable column of the initial order. Returns the 0-based column to play.
int32_t EndMove(Engine& engine, SearchUi& ui, int32_t column) {
    int32_t row = column >= 0 ? FreeRowOf(engine.pos, column + 1) : 0;
    for (int i = 0; row == 0 && i < 7; ++i) {
        column = initialOrder[i] - 1;
        row = FreeRowOf(engine.pos, column + 1);
    }
    ui.SetStatusText(ui.Text("_mymove") + " " + std::to_string(column + 1));
    ui.EnableGameControls(true);
    ui.SetBoardCursor(BoardCursor::Cross);
    engine.flags.moveNowRequested = false;
    return column;
}

// The root proofs for the search within their share of the time; the window's events
// are handled while they run, and a cancel or move-now stops them. When they leave the
// position undecided they go on beside the search until the hard stop (or its end).
const RootProof& ProveRoot(Engine& engine, SearchUi& ui, RootProofRun& proofs,
                           const TimeBudget& budget, const HardStop& hardStop) {
    const ComputationFlags& flags = engine.flags;
    const RootProof& proof = proofs.Prove(budget.RootProofMs(), [&] {
        ui.PumpEvents();
        return flags.abortSearch;
    });
    if (!flags.abortSearch)
        proofs.GoOnBeside(budget.Limited() ? hardStop.Deadline()
                                           : RootProofRun::Clock::time_point::max());
    return proof;
}

// The root proofs and the deepened search under the time budget. Returns the chosen
// 0-based column (-1: none, see EndMove), nothing when a cancel ended the search and
// nothing is to be played.
std::optional<int32_t> SearchMove(Engine& engine, SearchUi& ui, const MoveLimits& limits,
                                  const Stopwatch& clock, Prover* prover, int32_t colour,
                                  ComputerMoveResult& result) {
    const bool savedBook = engine.settings.bookEnabled;
    const TimeBudget budget(limits);
    const HardStop hardStop(engine, budget, clock);
    RootProofRun proofs(engine.pos, prover, &engine.bookData, engine.settings.bookEnabled);
    RootProof proof = ProveRoot(engine, ui, proofs, budget, hardStop);
    Deepening deepening(engine, ui, clock, budget, colour, proof.allowed, proof.restricted);
    int32_t column = deepening.Run();
    int32_t searchValue = deepening.ChosenValue();
    if (proofs.Beside()) {
        // What the proofs beside the search found decides among the searched moves.
        proof = proofs.Finish();
        const auto [best, score] = deepening.BestAllowed(proof.allowed);
        if (best >= 0 && best != column) {
            column = best;
            searchValue = score;
            ClearPv(engine.tables);  // the variation was the other move's
        }
    }
    result.proofMilliseconds = proof.milliseconds;
    engine.settings.bookEnabled = savedBook;
    ui.ClearSearchFigures();
    ui.SetVariationText("");
    result.nodes = engine.search.nodeCount;
    if (engine.flags.abortSearch && !engine.flags.moveNowRequested) return std::nullopt;
    // A proven result is shown as such, never a guess of the search against it.
    result.proven = proof.restricted && column >= 0;
    result.value = result.proven ? proof.ValueOf(column, searchValue) : searchValue;
    result.depth = ReportFinal(engine, ui, clock, deepening, column, result.value);
    return column;
}

}  // namespace

ComputerMoveResult ComputerMove(Engine& engine, SearchUi& ui, const MoveLimits& limits,
                                Stopwatch& clock, Prover* prover) {
    ComputerMoveResult result;
    if (engine.pos.moveCount >= 42) return result;
    BeginMove(engine, ui, limits, clock);
    const int32_t colour = engine.pos.yellowToMove ? kYellow : kRed;
    int32_t column = -1;
    if (const LevelSpec& level = LevelOf(limits.level); !level.fullStrength) {
        const LevelChoice choice = ChooseLevelMove(engine, level, limits.levelRandom);
        if (choice.column < 0) {
            EndCancelled(ui, limits);
            return result;
        }
        column = choice.column;
        result.value = choice.value;
        result.depth = choice.depth;
        result.nodes = engine.search.nodeCount;
    } else {
        column = RootTactics(engine, ui, colour, result.value);
        if (column < 0) column = BookMove(engine, ui, result.value);
        if (column < 0) {
            const std::optional<int32_t> searched =
                SearchMove(engine, ui, limits, clock, prover, colour, result);
            if (!searched) {
                EndCancelled(ui, limits);
                return result;
            }
            column = *searched;
        } else {
            result.nodes = engine.search.nodeCount;
        }
    }
    result.column = EndMove(engine, ui, column) + 1;
    result.played = true;
    result.milliseconds = clock.ElapsedMs();
    return result;
}

}  // namespace trevalk
