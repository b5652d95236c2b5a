// The window's aids to the player: the computer's strength level, the hint, the rating
// of every column after every move, redo, and the move string of the position on the
// clipboard. The rules and the analysis are control/'s; this file decides when to call
// them and draws what they return.
#include <QAction>
#include <QActionGroup>
#include <QClipboard>
#include <QGuiApplication>
#include <QKeySequence>
#include <QMenu>
#include <QTimer>
#include <random>

#include "app/boardview.h"
#include "app/mainform.h"
#include "app/windowseam.h"
#include "control/analysis.h"
#include "control/displaytext.h"
#include "control/game.h"
#include "control/movecheck.h"
#include "control/rating.h"
#include "settings/inifile.h"
#include "settings/langfile.h"

namespace trevalk {
namespace {

// The menu items of this file and the keys of their captions in the language file.
struct ItemText {
    const char* item;
    const char* key;
};
constexpr ItemText kItemTexts[] = {
    {"miStrength", "StrengthMenu"},     {"miHint", "HintItem"},
    {"miAlwaysRate", "AlwaysRateItem"}, {"miRedo", "RedoItem"},
    {"miCopyMoves", "CopyMovesItem"},   {"miPasteMoves", "PasteMovesItem"},
};

// Further texts of this file, kept with the window's texts.
constexpr const char* kTextKeys[] = {"MoveStringTitle",
                                     "MoveStringCopied",
                                     "MoveStringSetUp",
                                     "HintColumn",
                                     "HintNone",
                                     "MoveStringEmpty",
                                     "MoveStringBadCharacter",
                                     "MoveStringFullColumn",
                                     "MoveStringAfterFour",
                                     "MoveStringWon",
                                     "MoveStringFullBoard"};

QString LevelItemName(int number) {
    return QString("miLevel%1").arg(number);
}

}  // namespace

// --- Set-up --------------------------------------------------------------------------

void Tmainform::BuildStrengthMenu() {
    QMenu* menu = findChild<QMenu*>("miStrength");
    levelGroup_ = new QActionGroup(this);
    for (const LevelSpec& level : kLevels) {
        QAction* item = menu->addAction(QString::fromUtf8(level.nameKey));
        item->setObjectName(LevelItemName(level.number));
        item->setData(level.number);
        item->setCheckable(true);
        item->setChecked(level.number == level_);
        levelGroup_->addAction(item);
    }
}

void Tmainform::ConnectPlayAids() {
    session_->SeedLevels(std::random_device{}());
    for (QAction* item : levelGroup_->actions())
        connect(item, &QAction::triggered, this, [this, item] { miLevelClick(item); });
    ConnectItem("miHint", &Tmainform::miHintClick);
    ConnectItem("miAlwaysRate", &Tmainform::miAlwaysRateClick);
    ConnectItem("miRedo", &Tmainform::miRedoClick);
    ConnectItem("miCopyMoves", &Tmainform::miCopyMovesClick);
    ConnectItem("miPasteMoves", &Tmainform::miPasteMovesClick);
    Item("miBack")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    Item("miRedo")->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Y));
    Item("miCopyMoves")->setShortcut(QKeySequence::Copy);
    Item("miPasteMoves")->setShortcut(QKeySequence::Paste);
    Item("miRedo")->setEnabled(false);

    ratingTimer_ = new QTimer(this);
    ratingTimer_->setObjectName("ratingTimer");
    ratingTimer_->setSingleShot(true);
    ratingTimer_->setInterval(0);
    connect(ratingTimer_, &QTimer::timeout, this, &Tmainform::RunAutoRating);
}

void Tmainform::ApplyPlayAidTexts(const IniFile& file, const std::string& name) {
    const std::string missing(kMissingText);
    const auto text = [&](const char* key) {
        std::string value = file.ReadString(name, key, missing);
        if (value == missing) value = file.ReadString("Deutsch", key, missing);
        return QString::fromStdString(value);
    };
    for (const ItemText& entry : kItemTexts) Item(entry.item)->setText(text(entry.key));
    for (const LevelSpec& level : kLevels)
        Item(LevelItemName(level.number).toUtf8().constData())->setText(text(level.nameKey));
    for (const char* key : kTextKeys) windowTexts_[key] = text(key);
}

void Tmainform::ApplyPlayAidSettings(int level, bool alwaysRate) {
    level_ = LevelOf(level).number;
    Item(LevelItemName(level_).toUtf8().constData())->setChecked(true);
    Item("miAlwaysRate")->setChecked(alwaysRate);
    RefreshPlayAids();
}

// --- Commands and the rating after every move ----------------------------------------

void Tmainform::ConnectItem(const char* name, void (Tmainform::*handler)()) {
    connect(Item(name), &QAction::triggered, this,
            [this, handler] { Command([this, handler] { (this->*handler)(); }); });
}

void Tmainform::Command(const std::function<void()>& action) {
    if (autoRating_) {
        // The rating stops at once; the command follows on the position of the board.
        session_->Stop();
        afterRating_.push_back(action);
        return;
    }
    ++commandDepth_;
    action();
    --commandDepth_;
    RefreshPlayAids();
}

void Tmainform::RefreshPlayAids() {
    // The redo waits for the computation's end.
    if (session_->Busy()) return;
    Item("miRedo")->setEnabled(session_->CanRedo());
    if (Item("miAlwaysRate")->isChecked() && ratedChanges_ != gameChanges_) ratingTimer_->start();
}

void Tmainform::RunAutoRating() {
    // A person is to move whenever no computation runs, except when the computer plays
    // both sides.
    const bool wanted = Item("miAlwaysRate")->isChecked() && windowShown_ && CanCompute() &&
                        commandDepth_ == 0 && !session_->Busy() && !reReLoopRunning_ &&
                        !ComputerVsComputer() && !WinBlinkRunning() && !Game().gameOver &&
                        GamePosition().moveCount < 42 && ratedChanges_ != gameChanges_;
    if (!wanted) return;
    const uint64_t changes = gameChanges_;
    ratedChanges_ = changes;
    autoRating_ = true;
    EnableGameControls(false);  // the rating leaves every command open but the cancel
    session_->RateColumns(Item("miExact")->isChecked(), [this, changes](const Rating& rating) {
        autoRating_ = false;
        if (changes == gameChanges_) ShowRatingMarks(rating, false);
        AfterComputation();
        ++commandDepth_;  // the commands that stopped the rating, in their order
        while (!afterRating_.empty()) {
            const std::function<void()> action = std::move(afterRating_.front());
            afterRating_.pop_front();
            Command(action);
        }
        --commandDepth_;
        RefreshPlayAids();
    });
}

void Tmainform::ShowRatingMarks(const Rating& rating, bool markBest) {
    const bool exact = Item("miExact")->isChecked();
    const int32_t best = markBest ? BestRatedColumn(rating) : -1;
    const bool all = Item("miAlwaysRate")->isChecked();
    for (int32_t c = 0; c < BoardView::kColumns; ++c) {
        const QString text =
            QString::fromStdString(ColumnMarkText(rating, c, exact, GamePosition().moveCount));
        const auto kind = c == best                ? BoardView::ColumnMark::Best
                          : all && !text.isEmpty() ? BoardView::ColumnMark::Rating
                                                   : BoardView::ColumnMark::None;
        boardView_->SetColumnMark(c, kind, text);
    }
}

void Tmainform::miAlwaysRateClick() {
    FocusKeyInput();
    if (Item("miAlwaysRate")->isChecked()) {
        ratedChanges_ = ~uint64_t{0};  // the position on the board is rated now
    } else {
        boardView_->ClearColumnMarks();
    }
}

// --- Strength and hint ---------------------------------------------------------------

void Tmainform::miLevelClick(QAction* item) {
    FocusKeyInput();
    item->setChecked(true);
    level_ = LevelOf(item->data().toInt()).number;
}

void Tmainform::miHintClick() {
    FocusKeyInput();
    if (session_->Busy() || !CanCompute() || WinBlinkRunning() || Game().gameOver ||
        GamePosition().moveCount >= 42)
        return;
    const uint64_t changes = gameChanges_;
    EnableGameControls(false);
    session_->RateColumns(Item("miExact")->isChecked(), [this, changes](const Rating& rating) {
        AfterComputation();
        if (changes != gameChanges_) return;
        ratedChanges_ = changes;  // no second rating of this position after every move
        ShowRatingMarks(rating, true);
        const int32_t best = BestRatedColumn(rating);
        SetStatusText(best < 0 ? WindowText("HintNone").toStdString()
                               : WindowText("HintColumn").toStdString() + " " +
                                     std::to_string(best + 1));
    });
}

// --- Redo ----------------------------------------------------------------------------

void Tmainform::miRedoClick() {
    FocusKeyInput();
    // As the take-back: not while the board holds a search's moves or shows a line.
    if (session_->Busy() || WinBlinkRunning() || !session_->CanRedo()) return;
    // The record's next move, played as any move is (drawn, judged, logged at the end);
    // the computer is not asked to answer it.
    ClearSearchFigures();
    SetVariationText("");
    SetStatusText("");
    FocusKeyInput();
    const bool yellowMoves = GamePosition().yellowToMove;
    int32_t c = -1, r = -1;
    const MoveOutcome outcome = session_->Redo(&c, &r);
    ShowMove(c, r, outcome, yellowMoves);
}

// --- Move strings --------------------------------------------------------------------

void Tmainform::miCopyMovesClick() {
    FocusKeyInput();
    if (session_->Busy()) return;
    const std::string moves = MoveString(GamePosition(), Game());
    QGuiApplication::clipboard()->setText(QString::fromStdString(moves));
    SetStatusText(WindowText("MoveStringCopied").toStdString() + " " + moves);
}

void Tmainform::miPasteMovesClick() {
    FocusKeyInput();
    SetUpMoves(QGuiApplication::clipboard()->text());
}

bool Tmainform::SetUpMoves(const QString& text) {
    if (session_->Busy() || WinBlinkRunning()) return false;
    // Whatever the window copies comes back: the empty board ("") and a finished game too.
    const MovesCheck check = CheckMoveString(text.toStdString());
    if (check.problem != MovesProblem::None) {
        seam_->ShowMessage(this, WindowText("MoveStringTitle"),
                           WindowText(MovesProblemKey(check.problem))
                               .replace("%1", QString::number(check.problemMove)),
                           WindowSeam::Buttons::Ok);
        return false;
    }
    // As a loaded position (the session empties the table: its values belong to the game
    // that was on the board).
    if (!session_->SetUpGame(check.moves)) return false;
    ++gameChanges_;
    ShowBoard();
    ShowSideToMove();
    boardView_->SetCursorShape(check.end == GameEnd::Open ? Qt::CrossCursor : Qt::ArrowCursor);
    ClearSearchFigures();
    SetVariationText("");
    std::string status = WindowText("MoveStringSetUp").toStdString() + " " + check.moves;
    if (check.end != GameEnd::Open)
        status += " - " + WindowText(GameEndKey(check.end)).toStdString();
    SetStatusText(status);
    return true;
}

}  // namespace trevalk
