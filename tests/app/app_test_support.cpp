/*
 * Implements the window-test support: a seam that answers dialogs from queues and records messages
 * instead of showing them, an independent replay of the move list that checks every part of the
 * game state and the drawn cells, and fixture helpers that drive the main window through its
 * widgets and menus. Each input helper ends in Settle, which spins the event loop until no
 * computation or rating timer is active. Helpers called from a WhileThinking action skip that wait
 * through actionDepth_, so a test can act in the middle of a search.
 */
#include "app_test_support.h"

#include <QAbstractButton>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>
#include <cstring>

#include "app/widgets.h"
#include "control/game.h"
#include "engine/bitboard.h"
#include "engine/hashtable.h"
#include "engine/keys.h"
#include "engine/state.h"
#include "settings/messagetable.h"

namespace trevalk::testing {

// The filter is recorded even when the queue is empty, so a test can check which dialog was asked
// for after a cancel; an empty queue gives an empty string.
QString FakeSeam::GetOpenFileName(QWidget*, const QString& filter) {
    filters.push_back(filter);
    if (openAnswers.empty()) return QString();
    const QString answer = openAnswers.front();
    openAnswers.pop_front();
    return answer;
}

QString FakeSeam::GetSaveFileName(QWidget*, const QString& filter) {
    filters.push_back(filter);
    if (saveAnswers.empty()) return QString();
    const QString answer = saveAnswers.front();
    saveAnswers.pop_front();
    return answer;
}

// Every call is recorded; with no queued answer it returns true, so unplanned questions are
// accepted.
bool FakeSeam::ShowMessage(QWidget*, const QString& title, const QString& text, Buttons buttons) {
    messages.push_back({title, text, buttons});
    if (messageAnswers.empty()) return true;
    const bool answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

// Only counts the request and expects status 0; the process keeps running so the test can go on.
void FakeSeam::ExitProgram(int status) {
    EXPECT_EQ(status, 0);
    ++exitRequests;
}

// The dialog is recorded but never run, so no modal loop blocks the test.
void FakeSeam::ExecDialog(QDialog* dialog) {
    dialogs.push_back(dialog);
}

void FakeSeam::OpenUrl(const QUrl& address) {
    openedUrls.push_back(address);
}

namespace {

// Four in a row anywhere on a 7 x 6 grid, written independently of the game code.
bool HasFour(const int32_t grid[7][6]) {
    // Right, down (r = 0 is the top), and both diagonals; each line is found from its own starting
    // cell, so the opposite directions are not needed.
    static constexpr int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            const int32_t v = grid[c][r];
            if (v == 0) continue;
            for (const auto& d : directions) {
                int i = 1;
                for (; i < 4; ++i) {
                    const int cc = c + i * d[0], rr = r + i * d[1];
                    // The bounds are checked before the grid is read, so a line running off the
                    // edge ends the scan.
                    if (cc < 0 || cc >= 7 || rr < 0 || rr >= 6 || grid[cc][rr] != v) break;
                }
                if (i == 4) return true;
            }
        }
    return false;
}

}  // namespace

std::string MoveString(const Tmainform& form) {
    const GameRecord& game = form.Game();
    std::string moves;
    // Stops at the first empty entry or after 42; entry column 4 adds '4'.
    for (int i = 0; i < 42 && game.moveList[i][0] != 0; ++i)
        moves += static_cast<char>('0' + game.moveList[i][0]);
    return moves;
}

::testing::AssertionResult AgreesWithReplay(const Tmainform& form) {
    const Position& p = form.GamePosition();
    const GameRecord& game = form.Game();
    // The game state may still change while a search runs, so no comparison is made then.
    if (form.ComputerThinking()) return ::testing::AssertionFailure() << "a computation still runs";
    // grid[c][r]: r = 0 is the top row, as the window counts.
    int32_t grid[7][6] = {};
    int height[7] = {};
    uint32_t lock = keyTables.emptyLockKey, index = keyTables.emptyIndexKey,
             mirror = keyTables.emptyLockKey;
    const int count = p.moveCount;
    // Guards the 42-entry move list and the grid before the replay indexes them.
    if (count > 42) return ::testing::AssertionFailure() << "moveCount " << count;
    for (int i = 0; i < count; ++i) {
        const uint32_t c1 = game.moveList[i][0], r1 = game.moveList[i][1];
        if (c1 < 1 || c1 > 7)
            return ::testing::AssertionFailure() << "move " << i << " has column " << c1;
        const int c = static_cast<int>(c1) - 1;
        if (height[c] == 6)
            return ::testing::AssertionFailure() << "move " << i << " into a full column";
        // The first disc in an empty column lands on r = 5, the bottom row, and is recorded as row
        // 6; the next one in that column gets r = 4, recorded as row 5.
        const int r = 5 - height[c]++;
        if (r1 != static_cast<uint32_t>(r + 1))
            return ::testing::AssertionFailure()
                   << "move " << i << " records row " << r1 << ", lands on " << r + 1;
        // Checked before the disc is placed, so a move that follows a finished line of four fails.
        if (HasFour(grid))
            return ::testing::AssertionFailure() << "move " << i << " follows a line of four";
        const bool yellow = i % 2 == 0;
        grid[c][r] = yellow ? kYellow : kRed;
        const int ci = yellow ? 1 : 0;
        // The colour index matches pieces[]: 1 for yellow, 0 for red. The mirror key uses the same
        // row in column 6 - c.
        lock ^= lockRandom[ci][c][r];
        index ^= indexRandom[ci][c][r];
        mirror ^= lockRandom[ci][6 - c][r];
    }
    // Entries after the last move must be all zero, or MoveString and later moves would read stale
    // ones.
    for (int i = count; i < 42; ++i)
        if (game.moveList[i][0] != 0 || game.moveList[i][1] != 0)
            return ::testing::AssertionFailure() << "move list entry " << i << " is not empty";

    // The position board is one-based with a frame, so column c and row r of the grid sit at [c +
    // 1][r + 1].
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r < 6; ++r)
            if (p.board[c + 1][r + 1] != grid[c][r])
                return ::testing::AssertionFailure()
                       << "board at column " << c + 1 << " row " << r + 1 << " is "
                       << p.board[c + 1][r + 1] << ", replay gives " << grid[c][r];
        // freeRow counts the empty cells left in a column: 6 for an empty column, 0 for a full
        // one.
        if (p.freeRow[c + 1] != 6 - height[c])
            return ::testing::AssertionFailure()
                   << "freeRow[" << c + 1 << "] is " << p.freeRow[c + 1] << ", replay gives "
                   << 6 - height[c];
    }
    // The frame cells at columns 0 and 8 and rows 0 and 7 must still hold kBorder.
    for (int c = 0; c <= 8; ++c)
        for (int r = 0; r <= 7; ++r)
            if ((c == 0 || c == 8 || r == 0 || r == 7) && p.board[c][r] != kBorder)
                return ::testing::AssertionFailure()
                       << "border cell " << c << "," << r << " changed";
    uint64_t yellowBits = 0, redBits = 0;
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            const uint64_t bit = SquareBit(c + 1, r + 1);
            if (grid[c][r] == kYellow) yellowBits |= bit;
            if (grid[c][r] == kRed) redBits |= bit;
        }
    if (p.pieces[1] != yellowBits || p.pieces[0] != redBits)
        return ::testing::AssertionFailure() << "bitboards differ from the board";
    if (p.lockKey != lock || p.indexKey != index || p.mirrorKey != mirror)
        return ::testing::AssertionFailure() << "position keys differ from the replay";
    // Yellow starts, so yellow is to move after an even number of moves.
    if (p.yellowToMove != (count % 2 == 0))
        return ::testing::AssertionFailure() << "side to move does not follow the move count";
    if (p.startColour != kYellow)
        return ::testing::AssertionFailure() << "startColour " << p.startColour;
    // gameOver must be true exactly when the final grid holds a line of four.
    if (game.gameOver != HasFour(grid))
        return ::testing::AssertionFailure()
               << "gameOver is " << game.gameOver << " for this board";

    // The view: cells show the board (apart from the blinking line), the indicator the
    // side to move.
    const BoardPictures& pictures = form.Board()->Pictures();
    for (int c = 0; c < 7; ++c)
        for (int r = 0; r < 6; ++r) {
            const QPixmap& expected = grid[c][r] == kYellow ? pictures.yellow
                                      : grid[c][r] == kRed  ? pictures.red
                                                            : pictures.empty;
            // During the blink every occupied cell is skipped, not only the cells of the line.
            if (form.WinBlinkRunning() && grid[c][r] != 0) continue;
            // Comparing cache keys asks for the very pixmap of the set, not merely one that looks
            // the same.
            if (form.Board()->Cell(c, r)->Picture().cacheKey() != expected.cacheKey())
                return ::testing::AssertionFailure()
                       << "cell " << c << "," << r << " shows the wrong picture";
        }
    const QPixmap& indicator = p.yellowToMove ? pictures.smallYellow : pictures.smallRed;
    if (form.Board()->SideToMovePicture()->Picture().cacheKey() != indicator.cacheKey())
        return ::testing::AssertionFailure() << "side-to-move picture is wrong";
    return ::testing::AssertionSuccess();
}

// The temporary folder must exist before MakeWindow, since the settings file is placed in it.
void WindowTest::SetUp() {
    ClearMessageTexts();
    ASSERT_TRUE(tempDir.isValid());
    MakeWindow();
}

// Members are destroyed in reverse order of declaration, so tempDir would go before form;
// resetting here closes the window while the seam and the folder still exist.
void WindowTest::TearDown() {
    form.reset();
}

// The old window is destroyed before the new one is built.
void WindowTest::MakeWindow(const QString& folder, bool show) {
    form.reset();
    Tmainform::Options options;
    options.folder = folder;
    options.seam = &seam;
    options.hashIndex = 16;
    // A test that sets ownLanguageFile before calling MakeWindow gets the folder's language file
    // read unchanged.
    options.checkLanguageFile = !ownLanguageFile;
    // The settings file of the test run, never the one beside the program.
    options.settingsFile = tempDir.path() + "/Trevalk.INI";
    form = std::make_unique<Tmainform>(options);
    form->timePerMoveMs = 10;
    if (show) form->show();
    form->timePerMoveMs = 10;  // the settings loaded at the first showing set 10 s
    Settle();
}

void WindowTest::ClickCell(int c, int r) {
    QTest::mouseClick(form->Board()->Cell(c, r), Qt::LeftButton);
    Settle();
}

void WindowTest::ClickColumnButton(int c) {
    QTest::mouseClick(form->Board()->ColumnButton(c), Qt::LeftButton);
    Settle();
}

void WindowTest::ClickButton(const char* name) {
    QAbstractButton* button = Button(name);
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
    Settle();
}

void WindowTest::Key(char key) {
    QTest::keyClick(form->findChild<QLineEdit*>("edtFocus"), key);
    Settle();
}

// An item inside a disabled menu can't be reached by the user, so every menu above it is checked
// as well.
bool WindowTest::ItemEnabled(const char* name) const {
    QAction* item = form->Item(name);
    if (item == nullptr || !item->isEnabled()) return false;
    for (QObject* o = item->parent(); o != nullptr; o = o->parent())
        if (auto* menu = qobject_cast<QMenu*>(o);
            menu != nullptr && !menu->menuAction()->isEnabled())
            return false;
    return true;
}

bool WindowTest::Trigger(const char* name) {
    if (!ItemEnabled(name)) return false;
    form->Item(name)->trigger();
    Settle();
    return true;
}

void WindowTest::PlayTwoPersons(const std::string& moves) {
    // Triggered only when the mode is not already checked. A failed assertion returns from this
    // helper before any move is played.
    if (!form->Item("miSpSp")->isChecked()) {
        ASSERT_TRUE(Trigger("miSpSp"));
    }
    for (const char m : moves) Key(m);
}

QAbstractButton* WindowTest::Button(const char* name) const {
    return form->findChild<QAbstractButton*>(name);
}

QLabel* WindowTest::Label(const char* name) const {
    return form->findChild<QLabel*>(name);
}

QString WindowTest::Status() const {
    return Label("pnlStatus")->text();
}
QString WindowTest::Variation() const {
    return Label("pnlHVar")->text();
}

// The timer is a child of the window, so it goes with the window if it never fires. The flag is
// shared, so it outlives the timer. With minMs 50, ticks before the search starts are ignored, the
// first tick during the search starts the clock, and the action runs on the first tick at least 50
// ms later.
std::shared_ptr<bool> WindowTest::WhileThinking(std::function<void()> action, int minMs) {
    auto ran = std::make_shared<bool>(false);
    auto* timer = new QTimer(form.get());
    timer->setInterval(1);
    Tmainform* window = form.get();
    auto since = std::make_shared<QElapsedTimer>();
    QObject::connect(timer, &QTimer::timeout, timer,
                     [this, timer, ran, action, minMs, window, since] {
                         if (!window->ComputerThinking()) return;
                         if (!since->isValid()) since->start();
                         if (since->elapsed() < minMs) return;
                         timer->stop();
                         *ran = true;
                         // Raising actionDepth_ makes Settle return at once inside the action, so
                         // the action sees the computation still running.
                         ++actionDepth_;
                         action();
                         --actionDepth_;
                         // deleteLater, because the timer is still delivering this timeout.
                         timer->deleteLater();
                     });
    timer->start();
    return ran;
}

void WindowTest::Settle() {
    // Inside an action run during a computation the test looks at that moment itself.
    if (actionDepth_ > 0 || !form) return;
    const auto* rating = form->findChild<QTimer*>("ratingTimer");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The rating timer counts as busy too, so a pending rating is waited for like a search.
        const bool busy = form->ComputerThinking() || (rating != nullptr && rating->isActive());
        if (!busy) {
            // The result's own follow-up (a computer's reply) may start another one.
            QCoreApplication::processEvents();
            if (!form->ComputerThinking() && (rating == nullptr || !rating->isActive())) return;
        }
        // After two minutes the wait is reported as a failure instead of hanging the test.
        if (waited.elapsed() > 120000) {
            ADD_FAILURE() << "the window's computation did not end";
            return;
        }
        // Sleeps only while busy, so an idle-but-unconfirmed state is checked again at once.
        if (busy) QThread::msleep(1);
    }
}

}  // namespace trevalk::testing
