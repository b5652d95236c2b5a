// The information window TAboutBox: program name and version, what the program does, a
// link that shows the README in the program's own help window, and the thanks. Its texts
// come from the loaded language (SetTexts); the window lays itself out, so every text
// fits whatever its length.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>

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
    // The window's texts in the loaded language.
    struct Texts {
        QString title, notice, manual, manualLink, thanks, players, book, bookAuthors;
        QString licence, credits;  // the program's licence, the data's sources
    };
    // showReadme: shows the README in the help window (the link's action).
    TAboutBox(QWidget* parent, const QString& version, std::function<void()> showReadme);

    void SetTexts(const Texts& texts);
    void ManualClick();  // the README link

  private:
    std::function<void()> showReadme_;
    QLabel* notice_;
    QLabel* manual_;
    LinkLabel* manualLink_;
    QLabel* thanks_;
    QLabel* players_;
    QLabel* book_;
    QLabel* bookAuthors_;
    QLabel* licence_;
    QLabel* credits_;
};

}  // namespace trevalk
