// Loading and saving position files (".4gp"); their format is in positionfile.h.
#include "control/positionfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <string>

#include "app/boardview.h"
#include "app/mainform.h"
#include "app/windowseam.h"
#include "control/game.h"
#include "control/movecheck.h"
#include "control/regularfile.h"

namespace trevalk {
namespace {

constexpr size_t kPositionFileReadLimit = 1 << 16;
// The file dialogs' filters in the loaded language.
QString SaveFilter(const Tmainform& form) {
    return form.WindowText("PositionFilter") + " (*.4gp)";
}
QString OpenFilter(const Tmainform& form) {
    return SaveFilter(form) + ";;" + form.WindowText("AllFilesFilter") + " (*)";
}

}  // namespace

void Tmainform::miSavePosClick() {
    FocusKeyInput();
    if (session_->Busy()) return;
    QString name = seam_->GetSaveFileName(this, SaveFilter(*this));
    if (name.isEmpty()) return;
    // Any dot in the path counts as an extension, also one in a folder name.
    if (!name.contains('.')) {
        name += ".4gp";
        // The dialog asked about the name as typed; the file now named may exist.
        if (QFileInfo::exists(name) &&
            !seam_->Ask(this, QString(),
                        WindowText("ReplaceFile").replace("%1", QFileInfo(name).fileName()),
                        WindowText("ReplaceButton"),
                        QCoreApplication::translate("QPlatformTheme", "Cancel"), false))
            return;
    }
    // The bytes go into a temporary file beside the target, which replaces the old file
    // only once it is complete: a failed save leaves the old file as it was.
    QSaveFile file(name);
    const std::string bytes = session_->PositionFileBytes();
    const auto size = static_cast<qint64>(bytes.size());
    // A write cut short (a full disk, a file-size limit) is not always reported by the
    // write itself: the temporary file must hold every byte before it replaces the old.
    const bool written = file.open(QIODevice::WriteOnly) &&
                         file.write(bytes.data(), size) == size && file.flush() &&
                         file.size() == size && file.commit();
    // A write that fails is reported, not announced as saved.
    SetStatusText(Text(written ? "_saved" : "_saveerror"));
}

void Tmainform::miLoadPosClick() {
    if (session_->Busy()) return;
    session_->ClearTable(true);
    FocusKeyInput();
    const QString name = seam_->GetOpenFileName(this, OpenFilter(*this));
    if (name.isEmpty()) return;
    OpenPositionFile(name);
}

void Tmainform::OpenPositionFile(const QString& name) {
    if (session_->Busy()) return;
    // Only a regular file is opened: a FIFO or device would make the window wait for
    // ever. Only the marker and 42 moves count; more is read so that a bad byte after
    // white space that follows the moves is still seen.
    std::string read;
    const FileStatus status =
        ReadRegularFile(QFile::encodeName(name).toStdString(), read, kPositionFileReadLimit);
    if (status == FileStatus::NotRegular) {
        seam_->ShowMessage(this, QString::fromStdString(Text("_fileerr")),
                           WindowText("FileNotRegular") + "\n" + name, WindowSeam::Buttons::Ok);
        return;
    }
    if (status != FileStatus::Ok) {
        SetStatusText(Text("_loaderror"));
        return;
    }
    const QByteArray bytes(read.data(), static_cast<qsizetype>(read.size()));

    // What the file holds is judged before the board changes: a file that holds no
    // position is refused, one that breaks off is loaded only as far as it goes and only
    // when the user says so.
    const MovesCheck check =
        CheckPositionFile(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (check.problem != MovesProblem::None) {
        const QString why = WindowText(MovesProblemKey(check.problem))
                                .replace("%1", QString::number(check.problemMove));
        const QString title = QString::fromStdString(Text("_fileerr"));
        if (check.moves.empty()) {
            seam_->ShowMessage(this, title, why, WindowSeam::Buttons::Ok);
            SetStatusText(Text("_loaderror"));
            return;
        }
        const QString question =
            why + "\n\n" +
            WindowText("LoadFirstMoves").replace("%1", QString::number(check.moves.size()));
        if (!seam_->Ask(this, title, question, WindowText("LoadMovesButton"),
                        WindowText("KeepGameButton"), false)) {
            SetStatusText(Text("_loaderror"));
            return;
        }
    }
    const std::string playable = "1" + check.moves;

    // The game on the board, put back when the user turns down a damaged file.
    StopWinBlink();
    const SavedGame before = session_->Snapshot();

    SetStatusText("");
    SetVariationText("");
    ClearSearchFigures();
    boardView_->SetCursorShape(Qt::CrossCursor);
    // No line of four, empty move list and board, start keys, yellow begins.
    session_->NewGame(false);
    ClearBoardView();
    ShowSideToMove();
    ++gameChanges_;

    const auto show = [this](int32_t c, int32_t r, MoveOutcome outcome, bool yellow) {
        ShowMove(c, r, outcome, yellow);
    };
    const bool valid = session_->LoadPositionFile(playable, show);
    // A loaded game is shown at once, without a disc falling.
    boardView_->FinishFall();
    if (valid) {
        // A finished game says how it ended.
        const char* end = GameEndKey(check.end);
        SetStatusText(*end == '\0' ? Text("_loaded")
                                   : Text("_loaded") + " - " + WindowText(end).toStdString());
        return;
    }
    // The moves were checked: a replay that fails all the same puts the game back.
    StopWinBlink();  // the moves read may have ended in a line of four
    session_->Restore(before);
    ShowBoard();
    ShowSideToMove();
    boardView_->SetCursorShape(Game().gameOver ? Qt::ArrowCursor : Qt::CrossCursor);
    ++gameChanges_;
}

}  // namespace trevalk
