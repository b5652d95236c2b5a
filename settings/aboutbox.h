// The information window TAboutBox: program name and version, the maker's notice, a
// mail address and a web address that open with the desktop's programs, and the thanks.
// Its thanks lines and web address follow the language only through isGerman, which the
// language loader sets.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QUrl>
#include <functional>

class QPushButton;

namespace trevalk {

// A label that looks and acts like a link: blue and underlined with a hand cursor,
// maroon while the mouse button is held on it; a release on it is a click.
class LinkLabel : public QLabel {
    Q_OBJECT
public:
    explicit LinkLabel(QWidget* parent = nullptr);
    void SetColour(const QColor& colour);

signals:
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
};

class TAboutBox : public QDialog {
    Q_OBJECT
public:
    // How an address is opened: the desktop's viewer in the program, a recorder in tests.
    using Opener = std::function<void(const QUrl&)>;

    // folder: the program's folder, where the README and the help file lie.
    TAboutBox(QWidget* parent, const QString& folder, Opener opener);

    // True exactly while the language "Deutsch" is loaded.
    bool isGerman = true;

    // The program's pages: the README beside the program serves as its web site, in
    // both languages; the mail address is the local maintainer's mailbox.
    QUrl HomePage() const { return readme_; }
    QUrl GermanPage() const { return readme_; }
    QUrl EnglishPage() const { return readme_; }
    static constexpr const char* kMailAddress = "trevalk@localhost";

    void FormShow();          // the captions that follow isGerman
    void CommentsClick();     // a new mail
    void Label1Click();       // the web page
    // Opens address with the desktop, showing the hourglass meanwhile; the result is not
    // checked, a failure leaves everything as it was.
    void OpenLink(const QUrl& address);

protected:
    void showEvent(QShowEvent* event) override;

private:
    QUrl readme_;
    Opener opener_;
    LinkLabel* comments_;
    LinkLabel* label1_;
    QLabel* lblThx_;
    QLabel* lblBook_;
};

}  // namespace trevalk
