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
#include <chrono>
#include <cstring>
#include <thread>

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
#include "engine/board.h"
#include "engine/hashtable.h"
#include "settings/langfile.h"

namespace trevalk {
// --- Board input ---------------------------------------------------------------------

void Tmainform::BoardOnClick(int32_t c) {
    if (computerThinking_) return;
    FocusKeyInput();
    if (WinBlinkRunning() || ComputerVsComputer() || game_.gameOver) return;
    const int32_t r = LandingRow(engine_.pos, c);
    if (r < 0) return;
    PlayMove(c, r);
    // Paint the new disc before the computer thinks.
    const uint64_t changes = gameChanges_;
    ProcessMessages();
    // Another move, a take-back or a new game handled meanwhile has already seen to
    // the computer's reply; the position this reply was meant for is gone.
    if (changes != gameChanges_) return;
    if (!suppressReply_ && !TwoPersonsMode() && engine_.pos.moveCount < 42 && !WinBlinkRunning())
        RunComputerMove();
}

void Tmainform::btnNumbersClick(int32_t c) {
    FocusKeyInput();
    // During a computation the board holds the search's moves; the click is refused
    // below in BoardOnClick in any case.
    if (computerThinking_) return;
    if (LandingRow(engine_.pos, c) >= 0) BoardOnClick(c);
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

void Tmainform::PlayMove(int32_t column, int32_t row) {
    FocusKeyInput();
    const bool yellowMoves = engine_.pos.yellowToMove;
    const MoveOutcome outcome =
        game_.gameOver ? MoveOutcome::Refused : RecordMove(engine_, game_, column, row);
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
    boardView_->ShowSideToMove(engine_.pos.yellowToMove);
}

void Tmainform::LogGame(char mark) {
    mmoLog_->appendPlainText(QString::fromStdString(GameLogLine(game_, mark)));
}

void Tmainform::ClearBoardView() {
    for (int32_t c = 1; c <= 7; ++c) {
        for (int32_t r = 1; r <= 6; ++r) engine_.pos.board[c][r] = kEmpty;
        engine_.pos.freeRow[c] = 6;
    }
    engine_.pos.pieces[0] = engine_.pos.pieces[1] = 0;
    boardView_->Clear();
}

void Tmainform::ShowBoard() {
    boardView_->ShowPosition(engine_.pos);
    ShowGameMarks();
}

void Tmainform::ShowGameMarks() {
    const int32_t moves = engine_.pos.moveCount;
    if (moves > 0) {
        boardView_->SetLastDisc(static_cast<int>(game_.moveList[moves - 1][0]) - 1,
                                static_cast<int>(game_.moveList[moves - 1][1]) - 1);
    } else {
        boardView_->SetLastDisc(-1, -1);
    }
    // The blink draws the line itself until it ends.
    if (WinBlinkRunning()) return;
    boardView_->ClearCellMarks();
    if (game_.gameOver)
        for (const auto& square : game_.winLine)
            boardView_->SetCellMark(square[0] - 1, square[1] - 1, BoardView::CellMark::WinLine);
}

void Tmainform::ClearMoveList() {
    std::memset(game_.moveList, 0, sizeof game_.moveList);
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
    for (const auto& square : game_.winLine)
        boardView_->SetCellMark(square[0] - 1, square[1] - 1, mark);
    if (blinkVisible_) {
        blinkVisible_ = false;
        if (++blinkCount_ > 3) {
            blinkCount_ = 0;
            timeWin_->stop();
            ShowGameMarks();  // the line of four stays marked
            // A computation that started meanwhile keeps the take-back disabled.
            if (!computerThinking_) {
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
    for (const auto& square : game_.winLine)
        boardView_->SetCellMark(square[0] - 1, square[1] - 1, BoardView::CellMark::None);
    if (!computerThinking_) Item("miBack")->setEnabled(true);
}

// --- Take-back and new game ----------------------------------------------------------

void Tmainform::miBackClick() {
    FocusKeyInput();
    // The board holds the search's moves while a computation runs.
    if (computerThinking_) return;
    // During the win blink the line is still being shown; afterwards the winning move
    // can be taken back like any other.
    if (WinBlinkRunning() || engine_.pos.moveCount == 0) return;
    // Against the computer a whole round goes back (its reply and the person's move), so
    // that the person keeps their colour; with two persons one move.
    const int count = MovesToTakeBack(CurrentPlayers(), engine_.pos.moveCount);
    if (count == 0) return;
    for (int i = 0; i < count; ++i) {
        const uint32_t column = game_.moveList[engine_.pos.moveCount - 1][0];
        const uint32_t row = game_.moveList[engine_.pos.moveCount - 1][1];
        if (!TakeBackMove(engine_, game_)) break;
        boardView_->SetDisc(static_cast<int>(column) - 1, static_cast<int>(row) - 1,
                            BoardView::Disc::None);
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
    engine_.flags.abortSearch = true;
    if (computerThinking_) {
        // The unwinding search still takes its moves back on the board and the keys;
        // the new game follows once the computation has returned.
        newGamePending_ = true;
        return;
    }
    ProcessMessages();
    if (computerThinking_) {
        newGamePending_ = true;
        return;
    }
    newGamePending_ = false;
    StopWinBlink();                 // while the line of four is still recorded
    NewGameRecord(engine_, game_);  // empty board and move list, start keys, yellow to move
    engine_.flags.abortSearch = true;
    ClearSearchFigures();
    SetVariationText("");
    FocusKeyInput();
    InitSearchTables(engine_);
    EnableGameControls(true);
    boardView_->SetCursorShape(Qt::CrossCursor);
    ClearMoveList();
    ShowSideToMove();
    ClearBoardView();
    ++gameChanges_;
    if (!firstNewGame_) ClearHashTable(engine_, true);
    firstNewGame_ = false;
    SetStatusText(Text("_newgame"));
    if (Item("miReSp")->isChecked() && !suppressReply_) RunComputerMove();
}

void Tmainform::mi3newClick() {
    suppressReply_ = true;
    btnNewClick();
    for (uint32_t n = TickCount() % 32; n > 0; --n) engine_.random.Next();
    // Columns 1 to 6 only: the seventh never receives a random opening disc.
    for (int i = 0; i < 3; ++i) btnNumbersClick(static_cast<int32_t>(engine_.random.Next() % 6));
    suppressReply_ = false;
    if (Item("miReSp")->isChecked()) RunComputerMove();
}

// --- Player modes, move now, cancel --------------------------------------------------

void Tmainform::miGegnerClick(QAction* item) {
    FocusKeyInput();
    computationClock_.Start();
    item->setChecked(true);
    currentModeItem_ = item;
    QAction* miReRe = Item("miReRe");
    if (Item("miReSp")->isChecked()) RunComputerMove();
    // The computer plays both sides, game after game_. A mode chosen inside the loop's
    // event handling runs nested and ends the loop when it returns.
    bool seriesStopped = false;
    if (miReRe->isChecked() && !reReLoopRunning_) {
        reReLoopRunning_ = true;
        while (miReRe->isChecked() && CanCompute()) {
            ProcessMessages();
            if (!miReRe->isChecked() || !CanCompute()) break;
            ClearHashTable(engine_, true);
            RunComputerMove();
            if (engine_.flags.abortSearch) {
                seriesStopped = !closing_;
                break;
            }
            if (WinBlinkRunning() || game_.gameOver || engine_.pos.moveCount >= 42) {
                while (computationClock_.ElapsedMs() < 500 && !closing_) {
                    ProcessMessages();
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
                btnNewClick();
            }
            ProcessMessages();
        }
        reReLoopRunning_ = false;
        // A series stopped by the cancel button leaves the board to the persons: their
        // clicks play, and nothing starts the computer again until a mode is chosen.
        if (seriesStopped && miReRe->isChecked()) {
            Item("miSpSp")->setChecked(true);
            currentModeItem_ = Item("miSpSp");
        }
    }
    auto* btnSpSp = client_->findChild<QToolButton*>("btnSpSp");
    if (Item("miSpSp")->isChecked()) {
        SetStatusText(Text("_twoplayers"));
        btnSpSp->setEnabled(false);
    } else {
        SetStatusText("");
        btnSpSp->setEnabled(true);
    }
    // A series stopped by the cancel button (not by choosing another mode) says so.
    if (seriesStopped) SetStatusText(WindowText("SeriesStopped").toStdString());
}

void Tmainform::btnSpSpClick() {
    if (computerThinking_) engine_.flags.abortSearch = true;
    miGegnerClick(Item("miSpSp"));
}

void Tmainform::miZiehenClick() {
    FocusKeyInput();
    if (computerThinking_) {
        engine_.flags.abortSearch = true;
        engine_.flags.moveNowRequested = true;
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
    engine_.flags.abortSearch = true;
    engine_.flags.moveNowRequested = false;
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
    limits.levelRandom = &levelRandom_;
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
    return !closing_ && engine_.tt.hashTable != nullptr;
}

void Tmainform::RunComputerMove() {
    if (!CanCompute()) return;
    const QAction* mode = currentModeItem_;
    ComputerMoveResult result;
    // The computer moves only while the game goes on and one side is its own.
    if (!TwoPersonsMode() && !WinBlinkRunning() && !game_.gameOver) {
        liveFigures_ = true;
        computerThinking_ = true;
        result = ComputerMove(engine_, *this, Limits(), computationClock_, &prover_);
        computerThinking_ = false;
        liveFigures_ = false;
        if (result.played) PlayMove(result.column - 1, LandingRow(engine_.pos, result.column - 1));
    }
    // A search that was stopped without a move says so; a move not even begun (a
    // finished game) and one stopped by choosing another mode leave the status line.
    if (!result.played && result.nodes > 0 && engine_.flags.abortSearch && !closing_ &&
        mode == currentModeItem_)
        SetStatusText(WindowText("MoveCancelled").toStdString());
    // The two-persons mode chosen during the search keeps saying so.
    if (!result.played && TwoPersonsMode() && mode != currentModeItem_)
        SetStatusText(Text("_twoplayers"));
    AfterComputation();
}

void Tmainform::AfterComputation() {
    // The book chosen in the menu during the computation holds from now on, and the table
    // filled under the other choice goes (see miBookClick).
    engine_.settings.bookEnabled = Item("miBook")->isChecked();
    if (clearTableAfterComputation_ && !computerThinking_) {
        clearTableAfterComputation_ = false;
        ClearHashTable(engine_, true);
    }
    if (newGamePending_ && !computerThinking_ && !closing_) {
        newGamePending_ = false;
        btnNewClick();
    }
    RefreshPlayAids();
}

void Tmainform::miLoseClick(QAction* sender) {
    FocusKeyInput();
    if (computerThinking_ || !CanCompute()) return;
    engine_.flags.abortSearch = false;
    liveFigures_ = true;
    computerThinking_ = true;
    const bool winMode = sender->data().toInt() != 0;
    const WinOrLossResult result =
        LookForWinOrLoss(engine_, *this, computationClock_, prover_, winMode);
    computerThinking_ = false;
    liveFigures_ = false;
    // A won position searched for a loss, or a lost one for a win, still gets an answer.
    if (!result.cancelled && !result.found)
        SetStatusText(Text("_ended") + ", " + Text(winMode ? "_nowin" : "_nolost"));
    AfterComputation();
}

void Tmainform::btnAllWinsClick() {
    FocusKeyInput();
    if (computerThinking_ || !CanCompute()) return;
    engine_.flags.abortSearch = false;
    liveFigures_ = true;
    computerThinking_ = true;
    // Every column is rated; the status line names all that win.
    const Rating rating = RateColumns(engine_, *this, prover_, false);
    computerThinking_ = false;
    liveFigures_ = false;
    if (!engine_.flags.abortSearch) {
        std::string wins;
        for (int c = 0; c < 7; ++c)
            if (rating.verdicts[static_cast<size_t>(c)] == '+')
                wins += (wins.empty() ? " " : ", ") + std::to_string(c + 1);
        SetStatusText(wins.empty() ? Text("_ended") + ", " + Text("_nowin")
                                   : WindowText("WinningColumns").toStdString() + wins);
    }
    AfterComputation();
}

void Tmainform::miTheoreticClick() {
    if (computerThinking_ || !CanCompute()) return;
    computerThinking_ = true;
    RateColumns(engine_, *this, prover_, Item("miExact")->isChecked());
    computerThinking_ = false;
    AfterComputation();
}

// --- Transposition table and book ----------------------------------------------------

void Tmainform::miHashClick(QAction* item) {
    // Resizing under a running search would leave it with slots of the old size.
    if (computerThinking_) return;
    SetUpHashTable(item->data().toInt(), true);
}

void Tmainform::SetUpHashTable(int32_t asked, bool reportMemoryTest) {
    FocusKeyInput();
    SetStatusText(Text("_inithash"));
    ReleaseHashTable(engine_.tt);
    int32_t exponent = asked;
    TestMemory(exponent, engine_.settings.memTestEnabled);
    const int32_t tested = exponent;
    exponent = AllocateHashTable(engine_, exponent);
    if (exponent != (reportMemoryTest ? asked : tested)) {
        seam_->ShowMessage(this, QCoreApplication::applicationName(),
                           QString::fromStdString(Text("_Hashanpassung")), WindowSeam::Buttons::Ok);
    }
    QAction* item = HashItem(exponent);
    ProcessMessages();
    ClearHashTable(engine_, true);
    SetStatusText(Text("_hashinit"));
    item->setChecked(true);
    static_assert(sizeof(HashEntry) == 8, "HashSizeCaption counts 8 bytes per entry");
    Item("miHashSize")
        ->setText(QString::fromStdString(HashSizeCaption(Text("_hashsize"), engine_.tt.hashSize)));
}

void Tmainform::miDelHashClick() {
    if (computerThinking_) return;
    ClearHashTable(engine_, true);
}

void Tmainform::miBookClick() {
    // The item has toggled its check mark when it was triggered.
    engine_.settings.bookEnabled = Item("miBook")->isChecked();
    // The table's values were found with the other choice: with the book and the
    // eight-piece database a position is worth a won or lost band (about +-800), without
    // them an estimate near 0. Kept, they would answer the next search with values of the
    // wrong kind, and the value shown would not be the move's own.
    if (computerThinking_)
        clearTableAfterComputation_ = true;
    else
        ClearHashTable(engine_, true);
    SetStatusText(Text(engine_.settings.bookEnabled ? "_booken" : "_bookdis"));
}

}  // namespace trevalk
