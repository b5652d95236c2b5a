// Shared set-up for the window tests: a fake desktop seam, a fixture that builds a fresh
// main window on the offscreen platform around every test, input helpers that act as a
// user would (a disabled control or menu does nothing), actions sent from a timer while a
// computation runs, and a check that the whole game state agrees with a replay of the
// move list.
#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "app/boardview.h"
#include "app/mainform.h"
#include "app/windowseam.h"

class QAbstractButton;
class QLabel;

namespace trevalk::testing {

// Answers the file dialogs from queues and records message boxes and exit requests.
class FakeSeam : public WindowSeam {
  public:
    struct Message {
        QString title;
        QString text;
        Buttons buttons;
    };
    std::deque<QString> openAnswers;  // an empty queue answers "cancelled"
    std::deque<QString> saveAnswers;
    std::vector<Message> messages;
    std::deque<bool> messageAnswers;  // true: OK; an empty queue answers OK
    std::vector<QString> filters;
    int exitRequests = 0;
    std::vector<QDialog*> dialogs;  // shown modally
    std::vector<QUrl> openedUrls;

    QString GetOpenFileName(QWidget*, const QString& filter) override;
    QString GetSaveFileName(QWidget*, const QString& filter) override;
    bool ShowMessage(QWidget*, const QString& title, const QString& text, Buttons buttons) override;
    void ExitProgram(int status) override;
    void ExecDialog(QDialog* dialog) override;
    void OpenUrl(const QUrl& address) override;
};

// The replay check: board, freeRow, pieces, the three keys, moveCount, side to move,
// the move list, the end of the game and the pictures of cells and side-to-move
// indicator all agree with the moves of the move list played from the empty board.
::testing::AssertionResult AgreesWithReplay(const Tmainform& form);

// The column digits of the window's move list ("4453").
std::string MoveString(const Tmainform& form);

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window (and shows it unless show is false); the previous one goes.
    void MakeWindow(const QString& folder = QString(), bool show = true);

    // User input. Each does what the user's action would do: nothing on a disabled
    // control.
    void ClickCell(int c, int r);
    void ClickColumnButton(int c);
    void ClickButton(const char* name);
    void Key(char key);
    // Triggers a menu item if it and every menu above it are enabled; false otherwise.
    bool Trigger(const char* name);
    // Plays moves in the two-persons mode ("4453...").
    void PlayTwoPersons(const std::string& moves);

    QAbstractButton* Button(const char* name) const;
    QLabel* Label(const char* name) const;
    QString Status() const;
    QString Variation() const;
    bool ItemEnabled(const char* name) const;  // the item and its menus

    // Runs action once from a timer, inside the next computation once it has run for at
    // least minMs milliseconds. Returns a flag that tells whether it ran. The input
    // helpers called from action do not wait for the computation.
    std::shared_ptr<bool> WhileThinking(std::function<void()> action, int minMs = 0);
    // Runs the window's event loop until no computation runs or is about to start: the
    // input helpers wait so after every action, as the user waits for the computer.
    void Settle();

    int actionDepth_ = 0;
    FakeSeam seam;
    std::unique_ptr<Tmainform> form;
    // The window reads the folder's lang.cfg as it is (a test's own language file).
    bool ownLanguageFile = false;
    QTemporaryDir tempDir;
};

}  // namespace trevalk::testing
