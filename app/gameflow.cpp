// The game flow of the main window: moves by click, column button and key, playing and
// judging a move, the win blink, take-back, new game, the player modes with the
// computer-against-computer series, move now and cancel, and the engine commands of the
// menus (table size, book, analysis).
#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>

#include "app/boardview.h"
#include "app/mainform.h"
#include "app/timepanel.h"
#include "app/widgets.h"
#include "app/windowseam.h"
#include "control/analysis.h"
#include "control/computermove.h"
#include "control/game.h"
#include "control/rounds.h"
#include "control/stopwatch.h"
#include "settings/langfile.h"

namespace trevalk {
// --- Board input ---------------------------------------------------------------------

void Tmainform::BoardOnClick(int32_t c) {
    if (session_->Busy()) return;
    FocusKeyInput();
    if (WinBlinkRunning() || ComputerVsComputer() || Game().gameOver) return;
    if (LandingRow(GamePosition(), c) < 0) return;
    PlayMove(c);
    // The disc is drawn at once; the computer's reply runs on the worker.
    if (!suppressReply_ && !TwoPersonsMode() && GamePosition().moveCount < 42 && !WinBlinkRunning())
        RunComputerMove();
}

void Tmainform::btnNumbersClick(int32_t c) {
    FocusKeyInput();
    // During a computation the board holds the search's moves; the click is refused
    // below in BoardOnClick in any case.
    if (session_->Busy()) return;
    if (LandingRow(GamePosition(), c) >= 0) BoardOnClick(c);
}

void Tmainform::edtFocusKeyPress(QChar key) {
    const char k = key.toLatin1();
    if (client_->findChild<QToolButton*>("btnBack")->isEnabled()) {
        if (k >= '1' && k <= '7')
            btnNumbersClick(k - '1');
        else if (k == 'z' || k == 'Z')
            btnForceMoveClick();
        else if (k == 'b' || k == 'B')
            miBackClick();
        else if (k == 'v' || k == 'V')
            miRedoClick();
        else if (k == 'h' || k == 'H')
            miHintClick();
    } else if (k == 'a' || k == 'A') {
        btnCancelClick();
    } else if (k == 'z' || k == 'Z') {
        // While the computer thinks, as the button and Alt+Z: play the best move so far.
        btnForceMoveClick();
    }
    if (k == 'n' || k == 'N')
        btnNewClick();
    else if (k == 'q' || k == 'Q')
        btnExitClick();
}

// --- Playing and judging a move ------------------------------------------------------

void Tmainform::PlayMove(int32_t column) {
    FocusKeyInput();
    const bool yellowMoves = GamePosition().yellowToMove;
    int32_t row = -1;
    const MoveOutcome outcome = session_->PlayColumn(column, &row);
    ShowMove(column, row, outcome, yellowMoves);
}

void Tmainform::ShowMove(int32_t column, int32_t row, MoveOutcome outcome, bool yellowMoves) {
    if (outcome == MoveOutcome::Refused) return;
    ++gameChanges_;
    boardView_->DropDisc(column, row, yellowMoves ? BoardView::Disc::Yellow : BoardView::Disc::Red);
    ShowSideToMove();
    ShowGameMarks();
    if (outcome == MoveOutcome::FourInRow) {
        blinkVisible_ = false;
        boardView_->SetCursorShape(Qt::ArrowCursor);
        timeWin_->start();
        ClearSearchFigures();
        SetVariationText("");
        AnnounceEnd(yellowMoves ? GameEnd::YellowWins : GameEnd::RedWins);
        LogGame(yellowMoves ? '+' : '-');
    } else if (outcome == MoveOutcome::Draw) {
        AnnounceEnd(GameEnd::Draw);
        LogGame('=');
    }
}

void Tmainform::ShowSideToMove() {
    boardView_->ShowSideToMove(GamePosition().yellowToMove);
}

void Tmainform::LogGame(char mark) {
    mmoLog_->appendPlainText(QString::fromStdString(GameLogLine(Game(), mark)));
}

void Tmainform::ClearBoardView() {
    boardView_->Clear();
}

void Tmainform::ShowBoard() {
    boardView_->ShowPosition(GamePosition());
    ShowGameMarks();
}

void Tmainform::ShowGameMarks() {
    const int32_t moves = GamePosition().moveCount;
    const GameRecord& game = Game();
    if (moves > 0) {
        boardView_->SetLastDisc(static_cast<int>(game.moveList[moves - 1][0]) - 1,
                                static_cast<int>(game.moveList[moves - 1][1]) - 1);
    } else {
        boardView_->SetLastDisc(-1, -1);
    }
    // The blink draws the line itself until it ends.
    if (WinBlinkRunning()) return;
    boardView_->ClearCellMarks();
    if (game.gameOver)
        for (const auto& square : game.winLine)
            boardView_->SetCellMark(square[0] - 1, square[1] - 1, BoardView::CellMark::WinLine);
}

void Tmainform::ClearMoveList() {
    // The session's new game empties the record.
}

void Tmainform::FocusKeyInput() {
    if (windowShown_) edtFocus_->setFocus();
}

// --- The win blink -------------------------------------------------------------------

void Tmainform::timeWinTimer() {
    QAction* miBack = Item("miBack");
    auto* btnBack = client_->findChild<QToolButton*>("btnBack");
    miBack->setEnabled(false);
    btnBack->setEnabled(false);
    const auto mark = blinkVisible_ ? BoardView::CellMark::None : BoardView::CellMark::Hidden;
    for (const auto& square : Game().winLine)
        boardView_->SetCellMark(square[0] - 1, square[1] - 1, mark);
    if (blinkVisible_) {
        blinkVisible_ = false;
        if (++blinkCount_ > 3) {
            blinkCount_ = 0;
            timeWin_->stop();
            ShowGameMarks();  // the line of four stays marked
            // A computation that started meanwhile keeps the take-back disabled.
            if (!session_->Busy()) {
                miBack->setEnabled(true);
                btnBack->setEnabled(true);
            }
        }
    } else {
        blinkVisible_ = true;
    }
}

void Tmainform::StopWinBlink() {
    if (!timeWin_->isActive()) return;
    timeWin_->stop();
    blinkCount_ = 0;
    blinkVisible_ = false;
    for (const auto& square : Game().winLine)
        boardView_->SetCellMark(square[0] - 1, square[1] - 1, BoardView::CellMark::None);
    if (!session_->Busy()) Item("miBack")->setEnabled(true);
}

// --- Take-back and new game ----------------------------------------------------------

void Tmainform::miBackClick() {
    FocusKeyInput();
    // No take-back while a computation runs.
    if (session_->Busy()) return;
    // During the win blink the line is still being shown; afterwards the winning move
    // can be taken back like any other.
    if (WinBlinkRunning() || GamePosition().moveCount == 0) return;
    // Against the computer a whole round goes back (its reply and the person's move), so
    // that the person keeps their colour; with two persons one move.
    const int count = MovesToTakeBack(CurrentPlayers(), GamePosition().moveCount);
    if (count == 0) return;
    for (int i = 0; i < count; ++i) {
        int32_t column = 0, row = 0;
        if (!session_->TakeBack(&column, &row)) break;
        boardView_->SetDisc(column, row, BoardView::Disc::None);
    }
    ++gameChanges_;
    ShowGameMarks();
    boardView_->SetCursorShape(Qt::CrossCursor);
    ShowSideToMove();
    SetStatusText(Text("_moveback"));
    ClearSearchFigures();
    SetVariationText("");
}

void Tmainform::AnnounceEnd(GameEnd end) {
    // Against the computer from the person's side ("Sie haben gewonnen!"), else by colour.
    const Players players = CurrentPlayers();
    SetStatusText(WindowText(EndOfGameKey(players, end)).toStdString());
    GameResult result;
    if (PersonResult(players, end, result)) tally_.Record(level_, players.yellowIsPerson, result);
}

Players Tmainform::CurrentPlayers() const {
    if (TwoPersonsMode()) return {true, true};
    if (ComputerVsComputer()) return {false, false};
    const bool computerYellow = Item("miReSp")->isChecked();
    return {!computerYellow, computerYellow};
}

void Tmainform::btnNewClick() {
    if (session_->Busy()) {
        // The computation stops; the new game follows once its result has come back.
        session_->Stop();
        newGamePending_ = true;
        return;
    }
    newGamePending_ = false;
    StopWinBlink();  // while the line of four is still recorded
    // Empty board and move list, start keys, yellow to move; the table empties after the
    // first game.
    session_->NewGame(false);
    ClearSearchFigures();
    SetVariationText("");
    FocusKeyInput();
    EnableGameControls(true);
    boardView_->SetCursorShape(Qt::CrossCursor);
    ShowSideToMove();
    ClearBoardView();
    ++gameChanges_;
    if (!firstNewGame_) session_->ClearTable(true);
    firstNewGame_ = false;
    SetStatusText(Text("_newgame"));
    if (Item("miReSp")->isChecked() && !suppressReply_) RunComputerMove();
}

void Tmainform::mi3newClick() {
    suppressReply_ = true;
    btnNewClick();
    for (uint32_t n = TickCount() % 32; n > 0; --n) session_->NextRandom();
    // Columns 1 to 6 only: the seventh never receives a random opening disc.
    for (int i = 0; i < 3; ++i) btnNumbersClick(static_cast<int32_t>(session_->NextRandom() % 6));
    suppressReply_ = false;
    if (Item("miReSp")->isChecked()) RunComputerMove();
}

// --- Player modes, move now, cancel --------------------------------------------------

void Tmainform::miGegnerClick(QAction* item) {
    FocusKeyInput();
    computationClock_.Start();
    item->setChecked(true);
    currentModeItem_ = item;
    if (Item("miReSp")->isChecked()) RunComputerMove();
    // The computer plays both sides, game after game: each move's result starts the next.
    if (ComputerVsComputer() && !reReLoopRunning_) {
        reReLoopRunning_ = true;
        ContinueSeries();
    }
    auto* btnSpSp = client_->findChild<QToolButton*>("btnSpSp");
    if (Item("miSpSp")->isChecked()) {
        SetStatusText(Text("_twoplayers"));
        btnSpSp->setEnabled(false);
    } else {
        SetStatusText("");
        btnSpSp->setEnabled(true);
    }
}

void Tmainform::ContinueSeries() {
    if (!reReLoopRunning_) return;
    if (!ComputerVsComputer() || !CanCompute()) {
        reReLoopRunning_ = false;
        return;
    }
    if (session_->Busy()) return;  // the running move's result comes back here
    if (WinBlinkRunning() || Game().gameOver || GamePosition().moveCount >= 42) {
        // A short pause on the finished game, then the next one.
        const int wait = std::max(0, 500 - static_cast<int>(computationClock_.ElapsedMs()));
        QTimer::singleShot(wait, this, [this] {
            if (!reReLoopRunning_ || closing_) return;
            if (!ComputerVsComputer() || !CanCompute()) {
                reReLoopRunning_ = false;
                return;
            }
            btnNewClick();
            ContinueSeries();
        });
        return;
    }
    session_->ClearTable(true);
    RunComputerMove();
}

void Tmainform::btnSpSpClick() {
    if (session_->Busy()) session_->Stop();
    miGegnerClick(Item("miSpSp"));
}

void Tmainform::miZiehenClick() {
    FocusKeyInput();
    if (session_->Busy()) {
        session_->MoveNow();
        return;
    }
    if (Item("miReSp")->isChecked()) {
        miGegnerClick(Item("miReSp"));
    } else {
        miGegnerClick(Item("miSpRe"));
        RunComputerMove();
    }
}

void Tmainform::btnForceMoveClick() {
    FocusKeyInput();
    miZiehenClick();
}

// A cancel also withdraws a move-now request (the user's or the clock's): nothing is
// played.
void Tmainform::btnCancelClick() {
    // A cancel that comes as the move is found still ends the computer's series.
    if (session_->Busy()) cancelClicked_ = true;
    session_->Stop();
}

bool Tmainform::TwoPersonsMode() const {
    return Item("miSpSp")->isChecked();
}
bool Tmainform::ComputerVsComputer() const {
    return Item("miReRe")->isChecked();
}
bool Tmainform::WinBlinkRunning() const {
    return timeWin_->isActive();
}
MoveLimits Tmainform::Limits() {
    MoveLimits limits{timePerMoveMs, timePanel_->NoTimeLimit(), ComputerVsComputer(),
                      TwoPersonsMode()};
    limits.level = level_;
    return limits;
}

void Tmainform::EnableGameControls(bool enabled) {
    // The rating after every move leaves every command open: a command stops it.
    if (autoRating_ && !enabled) {
        client_->findChild<QToolButton*>("btnCancel")->setEnabled(true);
        return;
    }
    for (const char* name : {"miLoadPos", "miSavePos", "miOptions", "miGegner", "miNew", "mi3new"})
        Item(name)->setEnabled(enabled);
    for (const char* name : {"btnLoad", "btnSave", "btnBack", "btnNew", "btnSWe", "btnAllWins"})
        client_->findChild<QToolButton*>(name)->setEnabled(enabled);
    client_->findChild<QToolButton*>("btnCancel")->setEnabled(!enabled);
}

void Tmainform::SetBoardCursor(BoardCursor cursor) {
    if (autoRating_ && cursor == BoardCursor::Hourglass) return;  // the board stays open
    switch (cursor) {
        case BoardCursor::Arrow:
            boardView_->SetCursorShape(Qt::ArrowCursor);
            break;
        case BoardCursor::Cross:
            boardView_->SetCursorShape(Qt::CrossCursor);
            break;
        case BoardCursor::Hourglass:
            boardView_->SetCursorShape(Qt::WaitCursor);
            break;
    }
}

// --- Computations --------------------------------------------------------------------

bool Tmainform::CanCompute() const {
    return !closing_ && session_->HasTable();
}

void Tmainform::RunComputerMove() {
    if (!CanCompute() || session_->Busy()) return;
    // The computer moves only while the game goes on and one side is its own.
    if (TwoPersonsMode() || WinBlinkRunning() || Game().gameOver) {
        AfterComputation();
        return;
    }
    computationClock_.Start();
    cancelClicked_ = false;
    const QAction* mode = currentModeItem_;
    if (session_->ComputerMove(Limits(), [this, mode](const ComputerMoveResult& result) {
            ComputerMoveDone(result, mode);
        }))
        EnableGameControls(false);
}

void Tmainform::ComputerMoveDone(const ComputerMoveResult& result, const QAction* mode) {
    if (result.played) PlayMove(result.column - 1);
    // A search that was stopped without a move says so; a move not even begun (a
    // finished game) and one stopped by choosing another mode leave the status line.
    const bool cancelled = !result.played && result.nodes > 0;
    if (cancelled && !closing_ && mode == currentModeItem_)
        SetStatusText(WindowText("MoveCancelled").toStdString());
    // The two-persons mode chosen during the search keeps saying so.
    if (!result.played && TwoPersonsMode() && mode != currentModeItem_)
        SetStatusText(Text("_twoplayers"));
    // A series stopped by the cancel button (not by choosing another mode) says so.
    if (reReLoopRunning_ && (!result.played || cancelClicked_)) {
        reReLoopRunning_ = false;
        // A series stopped by the cancel button leaves the board to the persons: their
        // clicks play, and nothing starts the computer again until a mode is chosen.
        if (!closing_ && ComputerVsComputer()) {
            Item("miSpSp")->setChecked(true);
            currentModeItem_ = Item("miSpSp");
            SetStatusText(WindowText("SeriesStopped").toStdString());
        }
    }
    AfterComputation();
    ContinueSeries();
}

void Tmainform::AfterComputation() {
    // The book or a table clear chosen during the computation took effect at its end (the
    // session sees to that).
    if (newGamePending_ && !session_->Busy() && !closing_) {
        newGamePending_ = false;
        btnNewClick();
    }
    RefreshPlayAids();
}

void Tmainform::miLoseClick(QAction* sender) {
    FocusKeyInput();
    if (session_->Busy() || !CanCompute()) return;
    const bool winMode = sender->data().toInt() != 0;
    if (session_->LookForWinOrLoss(winMode, [this, winMode](const WinOrLossResult& result) {
            // A won position searched for a loss, or a lost one for a win, still gets an
            // answer.
            if (!result.cancelled && !result.found)
                SetStatusText(Text("_ended") + ", " + Text(winMode ? "_nowin" : "_nolost"));
            AfterComputation();
        }))
        EnableGameControls(false);
}

void Tmainform::btnAllWinsClick() {
    FocusKeyInput();
    if (session_->Busy() || !CanCompute()) return;
    // Every column is rated; the status line names all that win.
    if (session_->RateColumns(false, [this](const Rating& rating) {
            // A cancelled rating leaves columns undecided and says so itself.
            bool cancelled = false;
            std::string wins;
            for (int c = 0; c < 7; ++c) {
                const char verdict = rating.verdicts[static_cast<size_t>(c)];
                cancelled = cancelled || verdict == '?';
                if (verdict == '+') wins += (wins.empty() ? " " : ", ") + std::to_string(c + 1);
            }
            if (!cancelled)
                SetStatusText(wins.empty() ? Text("_ended") + ", " + Text("_nowin")
                                           : WindowText("WinningColumns").toStdString() + wins);
            AfterComputation();
        }))
        EnableGameControls(false);
}

void Tmainform::miTheoreticClick() {
    if (session_->Busy() || !CanCompute()) return;
    if (session_->RateColumns(Item("miExact")->isChecked(),
                              [this](const Rating&) { AfterComputation(); }))
        EnableGameControls(false);
}

// --- Transposition table and book ----------------------------------------------------

void Tmainform::miHashClick(QAction* item) {
    // Resizing under a running search would leave it with slots of the old size.
    if (session_->Busy()) return;
    SetUpHashTable(item->data().toInt(), true);
}

void Tmainform::SetUpHashTable(int32_t asked, bool reportMemoryTest) {
    FocusKeyInput();
    SetStatusText(Text("_inithash"));
    const TableSize size = session_->SetUpTable(asked);
    const int32_t exponent = size.exponent;
    if (exponent != (reportMemoryTest ? asked : size.tested)) {
        seam_->ShowMessage(this, QCoreApplication::applicationName(),
                           QString::fromStdString(Text("_Hashanpassung")), WindowSeam::Buttons::Ok);
    }
    QAction* item = HashItem(exponent);
    session_->ClearTable(true);
    SetStatusText(Text("_hashinit"));
    item->setChecked(true);
    Item("miHashSize")
        ->setText(
            QString::fromStdString(HashSizeCaption(Text("_hashsize"), session_->TableEntries())));
}

void Tmainform::miDelHashClick() {
    if (session_->Busy()) return;
    session_->ClearTable(true);
}

void Tmainform::miBookClick() {
    // The item has toggled its check mark when it was triggered. The session empties the
    // table, now or at the end of a running computation: values found with the book and
    // the eight-piece database (a won or lost band, about +-800) and without them (an
    // estimate near 0) are not mixed, so the value shown is the move's own.
    session_->SetBook(Item("miBook")->isChecked());
    SetStatusText(Text(session_->Book() ? "_booken" : "_bookdis"));
}

}  // namespace trevalk
