// What the main window asks of the desktop that a test cannot let happen for real: the
// modal file dialogs, message boxes and ending the program. The window reaches them only
// through this interface; QtWindowSeam is the real one, tests put in their own.
#pragma once

#include <QString>
#include <QUrl>

class QDialog;
class QWidget;

namespace trevalk {

class WindowSeam {
  public:
    virtual ~WindowSeam() = default;

    // Modal file dialogs with a Qt filter string ("Name (*.ext);;..."). The empty
    // string when the user cancels. The save dialog asks before it lets the user pick a
    // file that exists.
    virtual QString GetOpenFileName(QWidget* parent, const QString& filter) = 0;
    virtual QString GetSaveFileName(QWidget* parent, const QString& filter) = 0;

    enum class Buttons { Ok, OkCancel };
    // A modal message box. True when the user answered OK (a box with OK alone always
    // answers true), false for Cancel or a box closed without an answer.
    virtual bool ShowMessage(QWidget* parent, const QString& title, const QString& text,
                             Buttons buttons) = 0;

    // A modal question with two buttons named for what they do ("Load moves", "Keep
    // game"). True for yes, false for no, Escape or a box closed without an answer;
    // defaultYes: Return answers yes (else no). Seams without buttons of their own ask
    // through ShowMessage, OK for yes.
    virtual bool Ask(QWidget* parent, const QString& title, const QString& text, const QString& yes,
                     const QString& no, bool defaultYes) {
        (void)yes;
        (void)no;
        (void)defaultYes;
        return ShowMessage(parent, title, text, Buttons::OkCancel);
    }

    // Ends the program with status as soon as the running handlers have returned.
    virtual void ExitProgram(int status) = 0;

    // Shows a window of the program modally (the information window).
    virtual void ExecDialog(QDialog* dialog) = 0;
    // Opens an address (a file, a mail address) with the desktop's program for it.
    virtual void OpenUrl(const QUrl& address) = 0;
};

class QtWindowSeam : public WindowSeam {
  public:
    QtWindowSeam() = default;
    // neverWait: a message goes to standard error and is answered OK at once instead of
    // waiting in a box for a person (a screenshot made without anyone at the screen).
    explicit QtWindowSeam(bool neverWait) : neverWait_(neverWait) {}
    QString GetOpenFileName(QWidget* parent, const QString& filter) override;
    QString GetSaveFileName(QWidget* parent, const QString& filter) override;
    bool ShowMessage(QWidget* parent, const QString& title, const QString& text,
                     Buttons buttons) override;
    bool Ask(QWidget* parent, const QString& title, const QString& text, const QString& yes,
             const QString& no, bool defaultYes) override;
    void ExitProgram(int status) override;
    void ExecDialog(QDialog* dialog) override;
    void OpenUrl(const QUrl& address) override;

  private:
    bool neverWait_ = false;
};

}  // namespace trevalk
