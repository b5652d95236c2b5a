// Small widgets of the main window that Qt does not offer as they are needed here.
#pragma once

#include <QFont>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

class QToolButton;

namespace trevalk {

// The window's font: close to the 8-point sans serif of the desktop it was drawn for,
// 11 pixels high.
QFont WindowFont();
// The panel titles' font: a pixel smaller, underlined.
QFont SmallUnderlinedFont();

// A picture stretched to the widget's size that reports clicks: the board cells and
// the side-to-move picture.
class PictureLabel : public QLabel {
    Q_OBJECT
  public:
    explicit PictureLabel(QWidget* parent = nullptr);

    // Shows picture (a null pixmap shows nothing). The picture last set is kept, so
    // callers and tests can tell which of the shared pictures a cell shows.
    void SetPicture(const QPixmap& picture);
    const QPixmap& Picture() const { return picture_; }

  signals:
    void clicked();

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    QPixmap picture_;
    bool pressed_ = false;
};

// An up-down control: two small arrow buttons that step a position between a minimum
// and a maximum (no wrap-around) and write it into the line edit they are bound to.
class UpDown : public QWidget {
    Q_OBJECT
  public:
    explicit UpDown(QWidget* parent = nullptr);

    void SetRange(int minimum, int maximum);
    int Minimum() const { return minimum_; }
    int Maximum() const { return maximum_; }
    int Position() const { return position_; }
    void SetPosition(int position);  // clamped into the range; writes nothing
    void SetAssociate(QLineEdit* edit) { associate_ = edit; }
    QLineEdit* Associate() const { return associate_; }

    // One step up (+1) or down (-1), as a click on an arrow: the new position is written
    // into the bound edit as a plain decimal number.
    void Step(int direction);

  signals:
    void positionChanged(int position);
    // A mouse button was released on one of the arrows.
    void released();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QToolButton* up_;
    QToolButton* down_;
    QLineEdit* associate_ = nullptr;
    int minimum_ = 0;
    int maximum_ = 100;
    int position_ = 0;
};

// A one-line text panel that ends a text too long for it in "..." and then shows the
// whole text as its tooltip; text() keeps the whole text.
class ElidingLabel : public QLabel {
    Q_OBJECT
  public:
    explicit ElidingLabel(QWidget* parent = nullptr) : QLabel(parent) {}
    // The text as drawn: the whole text or its elided beginning.
    QString ShownText() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};

}  // namespace trevalk
