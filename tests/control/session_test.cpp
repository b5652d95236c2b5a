// The game session without Qt: its commands and their outcomes, the computations on the
// worker with their progress and results delivered in order on the owner's thread, and
// the stop and move-now requests that reach a running search.
#include "control/session.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "control/plainui.h"

namespace trevalk {
namespace {

using namespace std::chrono_literals;

// A display that keeps what it was shown and the thread it was called on.
class LogUi : public PlainUi {
  public:
    // Display calls and the tests' own result entries in one list, so their order can be checked.
    std::vector<std::string> log;
    // The owner's thread, set in the fixture's constructor before any computation runs.
    std::thread::id caller;
    // Stays set once any entry comes from another thread, so one stray call is enough to fail the
    // check.
    bool otherThread = false;

    // Result callbacks call this too, so results and display calls share one ordered log.
    void Note(const std::string& entry) {
        if (std::this_thread::get_id() != caller) otherThread = true;
        log.push_back(entry);
    }
    void SetStatusText(const std::string& text) override {
        Note("status " + text);
        // Passed on so PlainUi still keeps its state, such as controlsEnabled, which the tests
        // read.
        PlainUi::SetStatusText(text);
    }
    void EnableGameControls(bool enabled) override {
        Note(enabled ? "controls on" : "controls off");
        PlainUi::EnableGameControls(enabled);
    }
};

class SessionTest : public ::testing::Test {
  protected:
    SessionTest() {
        ui.caller = std::this_thread::get_id();
        session.SetUpTable(16);
    }

    // Runs the deliveries until the computation has switched the controls off.
    void WaitUntilRunning() {
        // A bound, so a computation that never starts fails the assertion instead of hanging the
        // test.
        const auto until = std::chrono::steady_clock::now() + 10s;
        while (ui.controlsEnabled && std::chrono::steady_clock::now() < until) {
            // Progress such as "controls off" reaches the display only through the deliveries, so
            // without this the loop would spin until the bound.
            session.RunDelivered(false);
            std::this_thread::sleep_for(1ms);
        }
        ASSERT_FALSE(ui.controlsEnabled) << "the computation did not start";
    }

    LogUi ui;
    // Declared after ui, so ui is constructed first; members are initialised in declaration order.
    Session session{ui, {}, 1};
};

TEST_F(SessionTest, GameCommandsReturnTheirOutcomes) {
    int32_t row = -1;
    // Columns are counted from 0 here, and rows from the top: the first disc lands in row 5.
    EXPECT_EQ(session.PlayColumn(3, &row), MoveOutcome::Played);
    EXPECT_EQ(row, 5);
    // Column 7 is past the seven columns 0 to 6.
    EXPECT_EQ(session.PlayColumn(7), MoveOutcome::Refused);
    for (const int c : {3, 3, 3, 3}) session.PlayColumn(c);
    // The sixth disc in the column lands in the top row, 0.
    EXPECT_EQ(session.PlayColumn(3, &row), MoveOutcome::Played);
    EXPECT_EQ(row, 0);
    EXPECT_EQ(session.PlayColumn(3), MoveOutcome::Refused) << "a full column";

    int32_t c = -1, r = -1;
    // TakeBack and Redo report the column and row of the disc they remove or replay.
    ASSERT_TRUE(session.TakeBack(&c, &r));
    EXPECT_EQ(c, 3);
    EXPECT_EQ(r, 0);
    EXPECT_TRUE(session.CanRedo());
    EXPECT_EQ(session.Redo(&c, &r), MoveOutcome::Played);
    EXPECT_EQ(session.GamePosition().moveCount, 6);
    EXPECT_FALSE(session.CanRedo());

    EXPECT_EQ(session.SetUpMoves("4x"), MoveStringProblem::BadCharacter);
    EXPECT_EQ(session.GamePosition().moveCount, 6) << "a refused string changes nothing";
    // A string that leaves a four on the board is refused.
    EXPECT_EQ(session.SetUpMoves("1212121"), MoveStringProblem::FourOnBoard);
    ASSERT_EQ(session.SetUpMoves("121212"), MoveStringProblem::None);
    // Column 0 completes yellow's four in column 1 of "121212", which ends the game.
    EXPECT_EQ(session.PlayColumn(0), MoveOutcome::FourInRow);
    EXPECT_TRUE(session.GameOver());
    EXPECT_EQ(session.PlayColumn(4), MoveOutcome::Refused);
    ASSERT_TRUE(session.NewGame(true));
    EXPECT_EQ(session.GamePosition().moveCount, 0);
    EXPECT_FALSE(session.GameOver());
}

TEST_F(SessionTest, PositionFileRoundTripAndRestore) {
    ASSERT_EQ(session.SetUpMoves("4453"), MoveStringProblem::None);
    const std::string bytes = session.PositionFileBytes();
    const SavedGame saved = session.Snapshot();
    std::string replayed;
    // The callback gets each replayed move's column from 0, so '1' + c gives the digit of the move
    // string.
    ASSERT_TRUE(session.LoadPositionFile(bytes, [&](int32_t c, int32_t, MoveOutcome, bool) {
        replayed += static_cast<char>('1' + c);
    }));
    EXPECT_EQ(replayed, "4453");
    EXPECT_FALSE(session.LoadPositionFile("144x", nullptr));
    EXPECT_EQ(MoveString(session.GamePosition(), session.Game()), "44")
        << "moves before the bad byte";
    // Restore puts back the game snapshotted before the loads.
    session.Restore(saved);
    EXPECT_EQ(MoveString(session.GamePosition(), session.Game()), "4453");
}

TEST_F(SessionTest, ComputerMoveRunsBesideTheOwnerAndDeliversInOrder) {
    ASSERT_EQ(session.SetUpMoves("4444"), MoveStringProblem::None);
    MoveLimits limits;
    limits.timePerMoveMs = 100;
    ui.log.clear();
    std::vector<ComputerMoveResult> results;
    // The callback runs on the owner's thread when the result is delivered; Note checks that.
    ASSERT_TRUE(session.ComputerMove(limits, [&](const ComputerMoveResult& r) {
        ui.Note("result");
        results.push_back(r);
    }));
    EXPECT_TRUE(session.Busy());
    // While a computation runs, every game command below is refused and the board stays unchanged.
    EXPECT_FALSE(session.ComputerMove(limits, nullptr)) << "one computation at a time";
    EXPECT_EQ(session.PlayColumn(0), MoveOutcome::Refused);
    EXPECT_FALSE(session.TakeBack());
    EXPECT_FALSE(session.NewGame(false));
    EXPECT_EQ(session.GamePosition().moveCount, 4) << "the search's moves never show";

    // After WaitIdle the result callback has already run, on this thread.
    session.WaitIdle();
    EXPECT_FALSE(session.Busy());
    EXPECT_FALSE(ui.otherThread) << "the display was called off the owner's thread";
    ASSERT_EQ(results.size(), 1u);
    EXPECT_TRUE(results[0].played);
    EXPECT_GE(results[0].column, 1);
    EXPECT_LE(results[0].column, 7);
    // Progress first, the result last: the controls come back before the result.
    ASSERT_GE(ui.log.size(), 4u);
    EXPECT_EQ(ui.log.front(), "controls off");
    EXPECT_EQ(ui.log.back(), "result");
    EXPECT_EQ(ui.log[ui.log.size() - 2], "controls on");
    // rfind at position 0 tests that the entry starts with the given text.
    EXPECT_EQ(ui.log[ui.log.size() - 3].rfind("status _mymove", 0), 0u);
    EXPECT_EQ(session.GamePosition().moveCount, 4);
    // The result's column counts from 1; PlayColumn counts from 0.
    EXPECT_EQ(session.PlayColumn(results[0].column - 1), MoveOutcome::Played);
}

struct StopCase {
    const char* name;
    bool moveNow;
    bool played;
};

TEST_F(SessionTest, StopAndMoveNowReachARunningSearch) {
    for (const StopCase& tc :
         {StopCase{"cancel", false, false}, StopCase{"move now", true, true}}) {
        SCOPED_TRACE(tc.name);
        ASSERT_EQ(session.SetUpMoves("43"), MoveStringProblem::None);
        MoveLimits limits;
        // Without a limit only Stop or MoveNow ends the search.
        limits.noLimit = true;
        std::optional<ComputerMoveResult> result;
        ASSERT_TRUE(session.ComputerMove(limits, [&](const ComputerMoveResult& r) { result = r; }));
        WaitUntilRunning();
        // Gives the search time to send its running figures, which are checked below.
        std::this_thread::sleep_for(50ms);
        // Stop drops the search without a move; MoveNow plays the best move so far. In both cases
        // the session leaves the board at its 2 moves.
        tc.moveNow ? session.MoveNow() : session.Stop();
        session.WaitIdle();
        ASSERT_TRUE(result.has_value());
        EXPECT_EQ(result->played, tc.played);
        EXPECT_GT(ui.liveFigureCalls, 0) << "the running figures were never sent";
        EXPECT_TRUE(ui.controlsEnabled);
        EXPECT_EQ(session.GamePosition().moveCount, 2);
    }
}

TEST_F(SessionTest, AnalysisResultsAndSettingsDuringAComputation) {
    const std::string langFile = TREVALK_LANG_CFG;
    session.LoadData(langFile.substr(0, langFile.rfind('/')));
    ASSERT_EQ(session.SetUpMoves("444455"), MoveStringProblem::None);
    std::optional<WinOrLossResult> win;
    ASSERT_TRUE(session.LookForWinOrLoss(true, [&](const WinOrLossResult& r) { win = r; }));
    // Switched meanwhile: holds from the computation's end on.
    session.SetBook(false);
    EXPECT_TRUE(session.Busy());
    session.WaitIdle();
    ASSERT_TRUE(win.has_value());
    EXPECT_TRUE(win->found);
    EXPECT_FALSE(session.Book());

    std::optional<Rating> rating;
    ASSERT_TRUE(session.RateColumns(false, [&](const Rating& r) { rating = r; }));
    session.WaitIdle();
    ASSERT_TRUE(rating.has_value());
    // The verdicts count columns from 0: indexes 2 and 5 are columns 3 and 6.
    EXPECT_EQ(rating->verdicts[2], '+');
    EXPECT_EQ(rating->verdicts[5], '+');
    EXPECT_EQ(ui.fields[3], "+");
}

TEST(WorkerTest, JobsRunInOrderAndSeeTheirStopToken) {
    Worker worker;
    std::vector<int> delivered;
    std::atomic<bool> started{false};
    // A job gets the worker's stop token and a progress channel, and returns a function that is
    // delivered after it ends.
    worker.Submit([&](const StopToken& token, const Worker::Progress& progress) {
        progress.Report([&] { delivered.push_back(1); });
        started = true;
        while (!token.StopRequested()) std::this_thread::sleep_for(1ms);
        return std::function<void()>([&] { delivered.push_back(2); });
    });
    worker.Submit([&](const StopToken& token, const Worker::Progress&) {
        // Queued behind the stopped job: the stop holds for it too.
        const bool stopped = token.StopRequested();
        return std::function<void()>([&, stopped] { delivered.push_back(stopped ? 3 : -3); });
    });
    EXPECT_FALSE(worker.Idle());
    while (!started) std::this_thread::sleep_for(1ms);
    // The request stops the running job and is also seen by the job queued behind it.
    worker.RequestStop();
    // Waits until the worker is idle and runs the deliveries in order: the progress, then each
    // job's result.
    worker.RunDelivered(true);
    EXPECT_TRUE(worker.Idle());
    EXPECT_EQ(delivered, (std::vector<int>{1, 2, 3}));

    // Submitted to an idle worker, a job starts without the old request.
    worker.Submit([&](const StopToken& token, const Worker::Progress&) {
        const bool stopped = token.StopRequested();
        return std::function<void()>([&, stopped] { delivered.push_back(stopped ? -4 : 4); });
    });
    // The new job sees no stop, so it delivers 4.
    worker.RunDelivered(true);
    EXPECT_EQ(delivered.back(), 4);
}

}  // namespace
}  // namespace trevalk
