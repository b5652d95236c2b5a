/*
 * Implements the desktop seam with Qt's file dialogs, message boxes, application exit and desktop
 * services. With neverWait set, message boxes, questions and dialogs never open: messages and
 * questions go to standard error under the application's name and are answered with OK or the
 * default answer, and ExecDialog returns at once. The file dialogs and OpenUrl behave the same
 * either way.
 */
#include "app/windowseam.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace trevalk {

QString QtWindowSeam::GetOpenFileName(QWidget* parent, const QString& filter) {
    return QFileDialog::getOpenFileName(parent, QString(), QString(), filter);
}

QString QtWindowSeam::GetSaveFileName(QWidget* parent, const QString& filter) {
    // The dialog asks before it lets the user pick a file that exists.
    return QFileDialog::getSaveFileName(parent, QString(), QString(), filter);
}

bool QtWindowSeam::ShowMessage(QWidget* parent, const QString& title, const QString& text,
                               Buttons buttons) {
    if (neverWait_) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(text));
        return true;
    }
    // An empty title falls back to the application's name.
    QMessageBox box(
        QMessageBox::Warning, title.isEmpty() ? QCoreApplication::applicationName() : title, text,
        buttons == Buttons::OkCancel ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Ok,
        parent);
    const int answer = box.exec();
    // A box with OK alone answers true even when closed with Escape; otherwise only the OK button
    // gives true.
    return buttons == Buttons::Ok || answer == QMessageBox::Ok;
}

bool QtWindowSeam::Ask(QWidget* parent, const QString& title, const QString& text,
                       const QString& yes, const QString& no, bool defaultYes) {
    if (neverWait_) {
        // The answer Return would give, said on standard error.
        std::fprintf(stderr, "%s: %s [%s]\n", qUtf8Printable(QCoreApplication::applicationName()),
                     qUtf8Printable(text), qUtf8Printable(defaultYes ? yes : no));
        return defaultYes;
    }
    QMessageBox box(QMessageBox::Question,
                    title.isEmpty() ? QCoreApplication::applicationName() : title, text,
                    QMessageBox::NoButton, parent);
    QPushButton* yesButton = box.addButton(yes, QMessageBox::AcceptRole);
    QPushButton* noButton = box.addButton(no, QMessageBox::RejectRole);
    // Return presses the default button, Escape the no button.
    box.setDefaultButton(defaultYes ? yesButton : noButton);
    box.setEscapeButton(noButton);
    box.exec();
    // Only a click on yes, or Return with yes as default, gives true; any other way of closing
    // gives false.
    return box.clickedButton() == yesButton;
}

void QtWindowSeam::ExitProgram(int status) {
    // exit() ends a running main loop; the queued call also covers a request made
    // before the main loop has started.
    QCoreApplication::exit(status);
    QTimer::singleShot(0, qApp, [status] { QCoreApplication::exit(status); });
}

void QtWindowSeam::ExecDialog(QDialog* dialog) {
    // With neverWait the dialog is never run, and the call returns at once.
    if (neverWait_) return;
    dialog->exec();
}

void QtWindowSeam::OpenUrl(const QUrl& address) {
    QDesktopServices::openUrl(address);
}

}  // namespace trevalk
