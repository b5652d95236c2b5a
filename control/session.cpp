#include "control/session.h"

#include <chrono>
#include <memory>
#include <utility>

#include "control/bookfiles.h"
#include "control/positionfile.h"
#include "engine/board.h"
#include "engine/hashtable.h"
#include "settings/messagetable.h"

namespace trevalk {

TableSize SizeTable(Engine& engine, int32_t asked, bool memTest) {
    ReleaseHashTable(engine.tt);
    TableSize size;
    size.tested = asked;
    TestMemory(size.tested, memTest);
    size.exponent = AllocateHashTable(engine, size.tested);
    return size;
}

// The display of a computation as the worker sees it: every call is handed on to the
// owner's display, in order; the message texts are a copy taken when the computation
// started, so the worker never reads what the owner may change meanwhile. Its event pump
// is the engine's per-node hook: it passes a stop or move-now request into the engine's
// flags and, for the computer's move and the win search, sends the running figures about
// once a second.
class Session::Relay : public SearchUi {
  public:
    using Texts = std::array<std::string, kMessageCount>;
    Relay(SearchUi& display, const Worker::Progress& progress, const StopToken& token,
          Engine& engine, const Texts& texts, bool liveFigures)
        : display_(display),
          progress_(progress),
          token_(token),
          engine_(engine),
          texts_(texts),
          liveFigures_(liveFigures),
          start_(Clock::now()),
          saved_(engine.hooks) {
        engine.hooks.context = this;
        engine.hooks.eventPump = [](void* relay) { static_cast<Relay*>(relay)->NodeCheck(); };
        engine.hooks.showStatus = [](void* relay, const char* key) {
            auto* self = static_cast<Relay*>(relay);
            self->SetStatusText(self->Text(key));
        };
    }
    ~Relay() override { engine_.hooks = saved_; }
    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    void SetStatusText(const std::string& text) override {
        Send([text](SearchUi& d) { d.SetStatusText(text); });
    }
    void SetVariationText(const std::string& text) override {
        Send([text](SearchUi& d) { d.SetVariationText(text); });
    }
    void ShowSearchReport(const SearchReport& report) override {
        Send([report](SearchUi& d) { d.ShowSearchReport(report); });
    }
    void ClearSearchFigures() override {
        Send([](SearchUi& d) { d.ClearSearchFigures(); });
    }
    void ShowColumnRows() override {
        Send([](SearchUi& d) { d.ShowColumnRows(); });
    }
    void SetSearchField(int field, const std::string& text) override {
        Send([field, text](SearchUi& d) { d.SetSearchField(field, text); });
    }
    void SetBoardCursor(BoardCursor cursor) override {
        Send([cursor](SearchUi& d) { d.SetBoardCursor(cursor); });
    }
    void EnableGameControls(bool enabled) override {
        Send([enabled](SearchUi& d) { d.EnableGameControls(enabled); });
    }
    // The proofs' poll (every few milliseconds) and the end of a search: the requests and
    // the clock.
    void PumpEvents() override {
        TakeRequests();
        if (liveFigures_) SendFigures();
    }
    // The engine's per-node hook: the requests at every node, the clock at every
    // kClockInterval-th (a relaxed load per node costs next to nothing).
    void NodeCheck() {
        TakeRequests();
        if (liveFigures_ && ++calls_ % kClockInterval == 0) SendFigures();
    }
    std::string Text(const char* key) const override {
        const int index = MessageIndex(key);
        return index < 0 ? std::string() : texts_[static_cast<size_t>(index)];
    }

  private:
    using Clock = std::chrono::steady_clock;
    static constexpr uint32_t kClockInterval = 256;

    void TakeRequests() {
        if (token_.StopRequested()) {
            engine_.flags.abortSearch = true;
            engine_.flags.moveNowRequested = false;
        } else if (token_.MoveNowRequested()) {
            engine_.flags.abortSearch = true;
            engine_.flags.moveNowRequested = true;
        }
    }
    // The running figures, the first at once and then about once a second.
    void SendFigures() {
        const Clock::time_point now = Clock::now();
        if (shown_ && now - lastFigures_ < kFiguresInterval) return;
        shown_ = true;
        lastFigures_ = now;
        const auto ms = static_cast<uint32_t>(
            std::chrono::duration_cast<std::chrono::milliseconds>(now - start_).count());
        const uint64_t nodes = engine_.search.nodeCount;
        const uint32_t fill = TableFillPermille(engine_.tt);
        Send([nodes, ms, fill](SearchUi& d) { d.ShowLiveFigures(nodes, ms, fill); });
    }  // pump calls between two clock reads
    static constexpr auto kFiguresInterval = std::chrono::milliseconds(1000);

    template <class F>
    void Send(F f) {
        progress_.Report([&display = display_, f = std::move(f)] { f(display); });
    }

    SearchUi& display_;
    const Worker::Progress& progress_;
    const StopToken& token_;
    Engine& engine_;
    const Texts& texts_;
    const bool liveFigures_;
    const Clock::time_point start_;
    const EngineHooks saved_;
    uint32_t calls_ = 0;
    bool shown_ = false;
    Clock::time_point lastFigures_{};
};

Session::Session(SearchUi& display, Worker::Deliver deliver, int proofThreads)
    : display_(display), prover_(proofThreads), worker_(std::move(deliver)) {
    engine_.settings.bookEnabled = book_;
    // Outside a computation the engine's status texts (clearing the table) go straight to
    // the display.
    engine_.hooks.context = this;
    engine_.hooks.showStatus = [](void* session, const char* key) {
        SearchUi& d = static_cast<Session*>(session)->display_;
        d.SetStatusText(d.Text(key));
    };
    NewGameRecord(engine_, game_);
    Sync();
}

Session::~Session() {
    worker_.RequestStop();
}

MoveOutcome Session::PlayColumn(int32_t c, int32_t* row) {
    if (Busy()) return MoveOutcome::Refused;
    const int32_t r = LandingRow(engine_.pos, c);
    if (r < 0) return MoveOutcome::Refused;
    const MoveOutcome outcome = RecordMove(engine_, game_, c, r);
    Sync();
    if (row != nullptr) *row = r;
    return outcome;
}

bool Session::TakeBack(int32_t* column, int32_t* row) {
    if (Busy() || engine_.pos.moveCount == 0) return false;
    const int32_t ply = engine_.pos.moveCount - 1;
    const auto c = static_cast<int32_t>(game_.moveList[ply][0]) - 1;
    const auto r = static_cast<int32_t>(game_.moveList[ply][1]) - 1;
    if (!TakeBackMove(engine_, game_)) return false;
    Sync();
    if (column != nullptr) *column = c;
    if (row != nullptr) *row = r;
    return true;
}

MoveOutcome Session::Redo(int32_t* column, int32_t* row) {
    if (!CanRedo()) return MoveOutcome::Refused;
    const int32_t c = game_.recordColumns[engine_.pos.moveCount] - 1;
    if (column != nullptr) *column = c;
    return PlayColumn(c, row);
}

bool Session::NewGame(bool clearTable) {
    if (Busy()) return false;
    NewGameRecord(engine_, game_);
    if (clearTable && HasTable()) ClearHashTable(engine_, true);
    Sync();
    return true;
}

MoveStringProblem Session::SetUpMoves(std::string_view moves) {
    if (Busy()) return MoveStringProblem::Empty;
    const MoveStringProblem problem = SetUpMoveString(engine_, game_, moves);
    if (problem != MoveStringProblem::None) return problem;
    // The table's values belong to the game that was on the board.
    if (HasTable()) ClearHashTable(engine_, true);
    Sync();
    return problem;
}

bool Session::SetUpGame(const std::string& moves) {
    if (Busy()) return false;
    const bool done = SetupGame(engine_, game_, moves);
    if (done && HasTable()) ClearHashTable(engine_, true);
    Sync();
    return done;
}

std::string Session::PositionFileBytes() const {
    return trevalk::PositionFileBytes(shown_, game_);
}

bool Session::LoadPositionFile(
    std::string_view bytes,
    const std::function<void(int32_t c, int32_t r, MoveOutcome outcome, bool yellow)>& onMove) {
    if (Busy()) return false;
    NewGameRecord(engine_, game_);
    Sync();
    return ReplayPositionFile(shown_, game_, bytes, [&](int32_t c, int32_t r) {
        const bool yellow = engine_.pos.yellowToMove;
        const MoveOutcome outcome = RecordMove(engine_, game_, c, r);
        Sync();
        if (onMove) onMove(c, r, outcome, yellow);
    });
}

void Session::Restore(const SavedGame& snapshot) {
    if (Busy()) return;
    engine_.pos = snapshot.position;
    game_ = snapshot.record;
    InitSearchTables(engine_);
    Sync();
}

uint32_t Session::NextRandom() {
    return engine_.random.Next();
}

void Session::Resync() {
    if (!Busy()) Sync();
}

void Session::SetBook(bool enabled) {
    if (book_ == enabled) return;
    book_ = enabled;
    // The table's values were found with the other choice: with the book and the
    // eight-piece database a position is worth a won or lost band (about +-800), without
    // them an estimate near 0. Kept, they would answer the next search with values of the
    // wrong kind.
    ClearTable(true);
}

void Session::SetSelectivity(int32_t plies) {
    selectivity_ = plies;
    if (!Busy()) engine_.settings.selectivity = plies;
}

TableSize Session::SetUpTable(int32_t asked) {
    if (Busy()) return {};
    const TableSize size = SizeTable(engine_, asked, memTest_);
    engine_.settings.memTestEnabled = memTest_;
    tableEntries_ = engine_.tt.hashSize;
    tableExponent_ = size.exponent;
    return size;
}

uint64_t Session::TableFill() const {
    return Busy() ? 0 : engine_.tt.hashFill;
}

void Session::ClearTable(bool showTexts) {
    if (Busy()) {
        clearAfter_ = true;
        return;
    }
    engine_.settings.bookEnabled = book_;
    if (HasTable()) ClearHashTable(engine_, showTexts);
}

DataFileReport Session::LoadData(const std::string& folder) {
    DataFileReport report;
    if (Busy()) return report;
    // Checked against the manifest of the shipped files: a bad file is left out.
    LoadCheckedBook(engine_.bookData, folder, report);
    prover_.LoadProofDatabase(folder, report);
    return report;
}

void Session::PrepareProofs() {
    if (!Busy()) prover_.Prepare();
}

bool Session::Start(bool liveFigures, Body body) {
    if (Busy() || !HasTable() || worker_.Ended()) return false;
    engine_.settings.bookEnabled = book_;
    engine_.settings.selectivity = selectivity_;
    auto texts = std::make_shared<Relay::Texts>();
    for (size_t i = 0; i < kMessageCount; ++i)
        (*texts)[i] = display_.Text(std::string(kMessageKeys[i]).c_str());
    worker_.Submit([this, liveFigures, texts, body = std::move(body)](
                       const StopToken& token, const Worker::Progress& progress) {
        // The requests of an earlier computation are gone; this one's come through the
        // relay's pump.
        engine_.flags.abortSearch = false;
        engine_.flags.moveNowRequested = false;
        std::function<void()> done;
        {
            Relay relay(display_, progress, token, engine_, *texts, liveFigures);
            done = body(engine_, relay);
        }
        return [this, done = std::move(done)] {
            Finish();
            if (done) done();
        };
    });
    return true;
}

void Session::Finish() {
    engine_.settings.bookEnabled = book_;
    engine_.settings.selectivity = selectivity_;
    if (clearAfter_) {
        clearAfter_ = false;
        if (HasTable()) ClearHashTable(engine_, true);
    }
    Sync();
}

bool Session::ComputerMove(MoveLimits limits, std::function<void(const ComputerMoveResult&)> done) {
    limits.levelRandom = &levelRandom_;
    Prover* prover = rootProofs_ ? &prover_ : nullptr;
    return Start(true, [limits, prover, done = std::move(done)](Engine& engine, SearchUi& ui) {
        Stopwatch clock;
        const ComputerMoveResult result = trevalk::ComputerMove(engine, ui, limits, clock, prover);
        return std::function<void()>([done, result] {
            if (done) done(result);
        });
    });
}

bool Session::RateColumns(bool exactScores, std::function<void(const Rating&)> done) {
    return Start(false, [this, exactScores, done = std::move(done)](Engine& engine, SearchUi& ui) {
        const Rating rating = trevalk::RateColumns(engine, ui, prover_, exactScores);
        return std::function<void()>([done, rating] {
            if (done) done(rating);
        });
    });
}

bool Session::LookForWinOrLoss(bool winMode, std::function<void(const WinOrLossResult&)> done) {
    return Start(true, [this, winMode, done = std::move(done)](Engine& engine, SearchUi& ui) {
        Stopwatch clock;
        const WinOrLossResult result =
            trevalk::LookForWinOrLoss(engine, ui, clock, prover_, winMode);
        return std::function<void()>([done, result] {
            if (done) done(result);
        });
    });
}

void Session::RunJob(Worker::Job job) {
    worker_.Submit(std::move(job));
}

}  // namespace trevalk
