#include "control/analysis.h"

#include <chrono>
#include <optional>
#include <string>
#include <utility>

#include "control/displaytext.h"
#include "control/solverposition.h"
#include "engine/board.h"
#include "engine/book.h"
#include "engine/hashtable.h"
#include "engine/search.h"

namespace trevalk {
namespace {

std::string Num(int64_t n) {
    return std::to_string(n);
}

// Positions with fewer pieces get their verdicts proven before the exact scores: an exact
// proof there can take long.
constexpr int kQuickExactPieces = 12;

// The verdicts (and exact scores) of RateColumns as they are found, with the display kept
// in step.
class VerdictBoard {
  public:
    VerdictBoard(const Position& pos, SearchUi& ui, bool exactScores)
        : pos_(pos), ui_(ui), exactScores_(exactScores) {
        rating_.verdicts.fill('?');
        for (int32_t c = 1; c <= 7; ++c)
            if (pos_.freeRow[c] == 0) rating_.scores[c - 1] = solver::kFullColumnScore;
    }

    bool Done(int32_t column) const { return rating_.verdicts[column - 1] != '?'; }
    int OpenCount() const { return openCount_; }
    const Rating& Result() const { return rating_; }

    // Gives an undecided column its verdict; a full column is always shown as full.
    void Mark(int32_t column, char verdict) {
        if (Done(column)) return;
        if (pos_.freeRow[column] == 0) verdict = '%';
        rating_.verdicts[column - 1] = verdict;
        ui_.SetSearchField(column, std::string(1, verdict));
        --openCount_;
    }
    void MarkAllOpen(char verdict) {
        for (int32_t c = 1; c <= 7; ++c) Mark(c, verdict);
    }
    // With exact scores: the proven score of a column that can take a disc.
    void SetScore(int32_t column, int score, int pieces) {
        if (!exactScores_ || pos_.freeRow[column] == 0) return;
        rating_.scores[column - 1] = score;
        ui_.SetSearchField(column, ExactScoreText(score, pieces));
    }

    // Columns that can take a disc and have no verdict yet.
    std::array<bool, 7> OpenColumns() const {
        std::array<bool, 7> open{};
        for (int32_t c = 1; c <= 7; ++c) open[c - 1] = !Done(c) && pos_.freeRow[c] != 0;
        return open;
    }
    // Columns that can take a disc and have no exact score yet.
    std::array<bool, 7> ColumnsWithoutScore() const {
        std::array<bool, 7> open{};
        for (int32_t c = 1; c <= 7; ++c)
            open[c - 1] = !rating_.scores[c - 1].has_value() && pos_.freeRow[c] != 0;
        return open;
    }

  private:
    const Position& pos_;
    SearchUi& ui_;
    bool exactScores_;
    Rating rating_{};
    int openCount_ = 7;
};

// What a person sees of running proofs: the window's events handled every few
// milliseconds (a cancel or "move now" stops the proofs), and after half a second the
// columns done and the time in the status line.
class ProofDisplay {
  public:
    ProofDisplay(const ComputationFlags& flags, SearchUi& ui)
        : flags_(flags), ui_(ui), start_(Clock::now()) {}

    void Start(const std::array<bool, 7>& open) {
        total_ = 0;
        for (const bool o : open) total_ += o ? 1 : 0;
        done_ = 0;
    }
    void ColumnDone() {
        ++done_;
        Show(true);
    }
    bool Poll() {
        Show(false);
        ui_.PumpEvents();
        return flags_.abortSearch || flags_.moveNowRequested;
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr auto kQuiet = std::chrono::milliseconds(500);
    static constexpr auto kRefresh = std::chrono::milliseconds(100);

    void Show(bool changed) {
        const Clock::time_point now = Clock::now();
        if (now - start_ < kQuiet || (!changed && now - shown_ < kRefresh)) return;
        shown_ = now;
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - start_);
        ui_.SetStatusText(ui_.Text("_proof") + " " + Num(done_) + "/" + Num(total_) + ", " +
                          FormatElapsed(static_cast<uint32_t>(ms.count())));
    }

    const ComputationFlags& flags_;
    SearchUi& ui_;
    Clock::time_point start_;
    Clock::time_point shown_{};
    int total_ = 0;
    int done_ = 0;
};

int32_t RootColumn(const SearchTables& tables, int slot) {  // 1..7
    return tables.moveOrder[slot][1] + 1;
}

// After a won root search the root list holds the winning move's score, but a move that
// only failed low against it can carry the same number (an upper bound) and, being later
// in the search order, stand before it. Searches the candidates again with a window that
// proves a win and moves the first proven one to slot 0, so that the named column wins.
void MoveProvenWinToFront(Engine& engine, int32_t colour) {
    Position& pos = engine.pos;
    SearchTables& tables = engine.tables;
    SearchState& search = engine.search;
    const ComputationFlags& flags = engine.flags;
    search.fullScanPly = 2;
    for (int i = 0; i < 7 && !flags.abortSearch; ++i) {
        if (tables.orderScore[i][1] < 950) continue;
        const int32_t c = RootColumn(tables, i);
        if (pos.freeRow[c] == 0) continue;
        Play(pos, c, colour);
        search.ply = 1;
        const int32_t v = -Search(engine, -colour, -1000, -949, c);
        Undo(pos, c, colour);
        if (v >= 950 && !flags.abortSearch) {
            std::swap(tables.moveOrder[0][1], tables.moveOrder[i][1]);
            std::swap(tables.orderScore[0][1], tables.orderScore[i][1]);
            break;
        }
    }
    search.fullScanPly = 0;
}

// The end of an analysis: the evaluation and the book switch back as they were, the
// controls usable again, the stop flags cleared.
void LeaveExactMode(Engine& engine, SearchUi& ui, bool savedBook) {
    ComputationFlags& flags = engine.flags;
    flags.evalDisabled = false;
    engine.settings.bookEnabled = savedBook;
    ui.EnableGameControls(true);
    ui.SetBoardCursor(BoardCursor::Cross);
    flags.abortSearch = false;
    flags.moveNowRequested = false;
}

}  // namespace

std::string ExactScoreText(int score, int pieces) {
    if (score == 0) return "=";
    // The winner's pieces at its four, less those it has played already.
    std::string text(1, score > 0 ? '+' : '-');
    text += Num(score > 0 ? 22 - score - pieces / 2 : 22 + score - (pieces + 1) / 2);
    return text;
}

Rating RateColumns(Engine& engine, SearchUi& ui, Prover& prover, bool exactScores) {
    Position& pos = engine.pos;
    SearchTables& tables = engine.tables;
    SearchState& search = engine.search;
    ComputationFlags& flags = engine.flags;
    EngineSettings& settings = engine.settings;
    ui.SetBoardCursor(BoardCursor::Hourglass);
    flags.abortSearch = false;
    ClearHashTable(engine, true);
    ui.EnableGameControls(false);

    const int32_t colour = pos.yellowToMove ? kYellow : kRed;
    const int pieces = pos.moveCount;
    VerdictBoard verdicts(pos, ui, exactScores);
    InitSearchTables(engine);
    flags.evalDisabled = true;
    ClearPv(tables);
    ui.ShowColumnRows();
    ui.SetStatusText("");
    ui.SetVariationText("");

    const bool savedBook = settings.bookEnabled;
    settings.bookEnabled = true;

    // Book columns are won.
    if (pos.moveCount % 2 == 0 && pos.moveCount < 42) {
        for (const BookRecord& record : engine.bookData.bookLists[pos.moveCount]) {
            if (record.bookDigits.empty()) continue;
            for (const char digit : record.bookDigits) {
                const int32_t d = digit - '0';
                if (record.key == pos.lockKey) verdicts.Mark(d, '+');
                if (record.key == pos.mirrorKey) verdicts.Mark(8 - d, '+');
            }
        }
    }

    // Immediate wins: the side's next disc.
    for (int i = 0; i < 7; ++i) {
        const int32_t c = RootColumn(tables, i);
        if (pos.freeRow[c] != 0 && WinsAt(pos, c, pos.freeRow[c], colour)) {
            verdicts.Mark(c, '+');
            verdicts.SetScore(c, (solver::kCells + 1 - pieces) / 2, pieces);
        }
    }

    // The opponent's threats: one must be blocked, two cannot be. A column that leaves a
    // threat open loses to the opponent's next disc.
    if (verdicts.OpenCount() == 7) {
        const int loseAtOnce = -(solver::kCells - pieces) / 2;
        int32_t threatColumn = 0;
        for (int i = 0; i < 7; ++i) {
            const int32_t c = RootColumn(tables, i);
            if (pos.freeRow[c] == 0) continue;
            ++search.nodeCount;
            if (!WinsAt(pos, c, pos.freeRow[c], -colour)) continue;
            if (threatColumn != 0) {
                verdicts.MarkAllOpen('-');
                for (int32_t k = 1; k <= 7; ++k) verdicts.SetScore(k, loseAtOnce, pieces);
            } else {
                threatColumn = c;
            }
        }
        if (threatColumn != 0) {
            for (int32_t c = 1; c <= 7; ++c) {
                if (c == threatColumn) continue;
                verdicts.Mark(c, '-');
                verdicts.SetScore(c, loseAtOnce, pieces);
            }
        }
    }

    // A short pass of the engine's exact mode, with the window that separates win, draw
    // and loss: it finds the quick wins and losses at little cost.
    const uint32_t empty = 42u - pos.moveCount;
    search.fullScanPly = 2;
    search.horizon = 3 < empty ? 3 : empty;
    // The nominal depth of this pass, so that single-reply extensions reach as far as the
    // selectivity allows, whatever an earlier computation left behind.
    search.iterationDepth = search.horizon;
    search.ply = 1;
    search.maxPly = search.horizon;
    if (pos.moveCount + 3 > 11) settings.bookEnabled = false;
    ui.SetStatusText(ui.Text("_depthx") + " " + Num(search.horizon) + "/" + Num(search.maxPly));
    ui.PumpEvents();
    for (int i = 0; i < 7 && !flags.abortSearch; ++i) {
        const int32_t c = RootColumn(tables, i);
        if (verdicts.Done(c)) continue;
        if (pos.freeRow[c] == 0) {
            verdicts.Mark(c, '%');
            continue;
        }
        Play(pos, c, colour);
        const int32_t v = -Search(engine, -colour, -1, 1, c);
        Undo(pos, c, colour);
        if (flags.abortSearch) break;
        if (v > 1)
            verdicts.Mark(c, '+');
        else if (v < -1)
            verdicts.Mark(c, '-');
    }
    search.fullScanPly = 0;

    // The exact solver proves the rest.
    const std::optional<solver::Position> position = SolverPosition(pos);
    if (position && !flags.abortSearch) {
        prover.SetDatabase(engine.bookData);
        ProofDisplay display(flags, ui);
        const auto onProven = [&](int column, int score) {
            verdicts.Mark(column + 1, score > 0 ? '+' : score < 0 ? '-' : '=');
            display.ColumnDone();
            return false;
        };
        const auto onExact = [&](int column, int score) {
            verdicts.Mark(column + 1, score > 0 ? '+' : score < 0 ? '-' : '=');
            verdicts.SetScore(column + 1, score, pieces);
            display.ColumnDone();
            return false;
        };
        const auto poll = [&] { return display.Poll(); };

        // Verdicts first; with exact scores they come with the distance at once, except
        // where a long proof is to be expected.
        const bool verdictsFirst =
            !exactScores || prover.DatabaseDecides(pieces, true) || pieces < kQuickExactPieces;
        if (verdictsFirst) {
            Prover::Request request{*position, verdicts.OpenColumns(), true, true};
            display.Start(request.open);
            prover.Prove(request, onProven, poll);
        }
        if (exactScores && !flags.abortSearch) {
            Prover::Request request{*position, verdicts.ColumnsWithoutScore(), false, false};
            display.Start(request.open);
            prover.Prove(request, onExact, poll);
        }
        if (!flags.abortSearch) verdicts.MarkAllOpen('=');
    }

    ui.SetStatusText(ui.Text("_fertig"));
    LeaveExactMode(engine, ui, savedBook);
    ClearHashTable(engine, false);
    return verdicts.Result();
}

WinOrLossResult LookForWinOrLoss(Engine& engine, SearchUi& ui, Stopwatch& clock, Prover& prover,
                                 bool winMode) {
    Position& pos = engine.pos;
    SearchTables& tables = engine.tables;
    SearchState& search = engine.search;
    ComputationFlags& flags = engine.flags;
    EngineSettings& settings = engine.settings;
    WinOrLossResult result;
    ui.SetBoardCursor(BoardCursor::Hourglass);
    ClearHashTable(engine, true);
    ui.EnableGameControls(false);
    const bool savedBook = settings.bookEnabled;
    settings.bookEnabled = false;
    search.iterationDepth = 3;
    search.maxPly = 0;
    const int32_t colour = pos.yellowToMove ? kYellow : kRed;

    ui.ClearSearchFigures();
    ui.SetVariationText("");
    flags.evalDisabled = true;
    clock.Start();
    search.nodeCount = 0;
    InitSearchTables(engine);
    ClearPv(tables);
    ui.SetStatusText("");

    int32_t v = 0;
    int32_t column = 0;  // the winning column, once proven
    uint32_t elapsed = 0;
    std::string resultText;
    const auto report = [&](SearchReport::Stage stage, int32_t move, int32_t value) {
        SearchReport figures = SearchFigures(engine, stage, elapsed);
        figures.column = move;
        figures.value = value;
        ui.ShowSearchReport(figures);
    };

    // A short narrow-window search of the whole position finds the quick results. The
    // game position is the root; its threats were not followed by any search.
    search.fullScanPly = 1;
    const uint32_t empty = 42u - pos.moveCount;
    search.horizon = 3 < empty ? 3 : empty;
    search.maxPly = search.horizon;
    search.ply = 0;
    v = Search(engine, colour, winMode ? 950 : -1000, winMode ? 1000 : -950, 4);
    search.fullScanPly = 0;
    elapsed = clock.ElapsedMs();
    ui.SetStatusText(ui.Text(winMode ? "_lookwin" : "_looklost"));
    // The value of this short search is no result yet: the display shows 0.
    report(SearchReport::Stage::QuickSearch, RootColumn(tables, 0), 0);
    if (!flags.abortSearch && v >= 950 && winMode) {
        MoveProvenWinToFront(engine, colour);
        column = RootColumn(tables, 0);
    }

    // Otherwise the exact solver proves the whole position, and then names a winning
    // column: proofs of the columns until one wins.
    const std::optional<solver::Position> position = SolverPosition(pos);
    const bool decided = winMode ? v >= 950 : v <= -950;
    if (!decided && position && !flags.abortSearch) {
        prover.SetDatabase(engine.bookData);
        ProofDisplay display(flags, ui);
        const auto poll = [&] { return display.Poll(); };
        std::array<bool, 7> open{};
        for (int32_t c = 1; c <= 7; ++c) open[c - 1] = pos.freeRow[c] != 0;
        display.Start(open);
        int winning = -1;
        const std::optional<int> value =
            prover.ProvePosition(*position, poll, winMode ? &winning : nullptr);
        if (value && *value > 0 && winMode) {
            if (winning >= 0) {
                column = winning + 1;
                v = 950;
            }
        } else if (value) {
            v = *value > 0 ? 950 : *value < 0 ? -950 : 0;
        }
        elapsed = clock.ElapsedMs();
    }
    if (winMode && v >= 950 && column != 0) resultText = ui.Text("_winwith") + Num(column);
    if (!winMode && v <= -950 && !flags.abortSearch) resultText = ui.Text("_lostfound");

    result.cancelled = flags.abortSearch;
    const std::string prefix = ui.Text(flags.abortSearch ? "_cancel" : "_ended") + ", ";
    if (v == 0) resultText = prefix + ui.Text(winMode ? "_nowin" : "_nolost");
    if (v == 0)
        ui.ClearSearchFigures();
    else
        report(SearchReport::Stage::Proven, column != 0 ? column : RootColumn(tables, 0), v);

    result.value = v;
    result.found = !result.cancelled && (winMode ? v >= 950 : v <= -950);
    if (result.found && winMode) result.column = column;

    ClearHashTable(engine, true);
    ui.SetStatusText(resultText);
    LeaveExactMode(engine, ui, savedBook);
    return result;
}

}  // namespace trevalk
