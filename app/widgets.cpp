/*
 * Supplies the window's fonts and three small widgets: a picture label that turns a press and
 * release of the left button into a clicked signal, an up-down control of two auto-repeating arrow
 * buttons that clamps a position and reports each change, and a label that cuts its text with an
 * ellipsis and shows the whole text as tooltip only when cut.
 */
#include "app/widgets.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <QToolTip>

namespace trevalk {

QFont WindowFont() {
    QFont font;
    // Font matching tries the families in this order; a pixel size keeps the height independent of
    // the screen's resolution.
    font.setFamilies({"MS Sans Serif", "Liberation Sans", "Arimo", "DejaVu Sans"});
    font.setPixelSize(11);
    return font;
}

QFont SmallUnderlinedFont() {
    QFont font = WindowFont();
    font.setPixelSize(10);
    font.setUnderline(true);
    return font;
}

PictureLabel::PictureLabel(QWidget* parent) : QLabel(parent) {
    setScaledContents(true);
}

void PictureLabel::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    setPixmap(picture);
}

void PictureLabel::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) pressed_ = true;
    QLabel::mousePressEvent(event);
}

void PictureLabel::mouseReleaseEvent(QMouseEvent* event) {
    // A click is a press and a release of the left button on the same picture.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Cleared on every release, so a press, a drag off the picture and a release there clicks
    // nothing.
    pressed_ = false;
    QLabel::mouseReleaseEvent(event);
    // Emitted last, after the label has finished with the event.
    if (click) emit clicked();
}

UpDown::UpDown(QWidget* parent)
    : QWidget(parent), up_(new QToolButton(this)), down_(new QToolButton(this)) {
    up_->setArrowType(Qt::UpArrow);
    down_->setArrowType(Qt::DownArrow);
    for (QToolButton* button : {up_, down_}) {
        button->setFocusPolicy(Qt::NoFocus);
        button->setAutoRepeat(true);
        connect(button, &QToolButton::released, this, &UpDown::released);
    }
    connect(up_, &QToolButton::clicked, this, [this] { Step(1); });
    connect(down_, &QToolButton::clicked, this, [this] { Step(-1); });
}

void UpDown::SetRange(int minimum, int maximum) {
    minimum_ = minimum;
    // A maximum below the minimum is raised to it, then the position is clamped: range 0..5 with
    // position 9 leaves 5.
    maximum_ = maximum < minimum ? minimum : maximum;
    SetPosition(position_);
}

void UpDown::SetPosition(int position) {
    position_ = position < minimum_ ? minimum_ : (position > maximum_ ? maximum_ : position);
}

void UpDown::Step(int direction) {
    const int before = position_;
    SetPosition(position_ + direction);
    // At a limit nothing is written or emitted: at the maximum an up click is lost, with no wrap
    // to the minimum.
    if (position_ == before) return;
    if (associate_ != nullptr) associate_->setText(QString::number(position_));
    emit positionChanged(position_);
}

void UpDown::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int half = height() / 2;
    up_->setGeometry(0, 0, width(), half);
    // The down arrow takes the odd pixel: height 21 gives 10 and 11.
    down_->setGeometry(0, half, width(), height() - half);
}

QString ElidingLabel::ShownText() const {
    // Margin and indent count on both sides, plus two pixels for the one-pixel inset paintEvent
    // draws with on each side.
    const int room = contentsRect().width() - 2 * margin() - 2 * indent() - 2;
    return fontMetrics().elidedText(text(), Qt::ElideRight, room);
}

void ElidingLabel::paintEvent(QPaintEvent* event) {
    // QFrame's painting instead of QLabel's, so the full text is not drawn beneath the cut one.
    QFrame::paintEvent(event);  // the frame
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    painter.drawText(contentsRect().adjusted(margin() + 1, 0, -margin() - 1, 0),
                     static_cast<int>(alignment()), ShownText());
}

bool ElidingLabel::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        // Only a cut text needs its tooltip.
        if (ShownText() != text()) {
            QToolTip::showText(static_cast<QHelpEvent*>(event)->globalPos(), text(), this);
        } else {
            QToolTip::hideText();
        }
        // The tooltip event is consumed either way; when the text fits, any tooltip still showing
        // is hidden.
        return true;
    }
    return QLabel::event(event);
}

}  // namespace trevalk
