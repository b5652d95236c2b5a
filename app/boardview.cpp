/*
 * Draws and runs the board of the main window. BoardView owns the board panel with 42 BoardCell
 * labels stored column by column, a button and a mark badge per column, and two click-through
 * layers: one for the keyboard marker and one for a falling disc driven by a QVariantAnimation.
 * Every change of disc, mark, last disc, pictures or contrast goes through RefreshCell, which
 * picks the cell's picture from pictures_, sets its overlay Look and renames it for screen
 * readers. SetPictures fills in missing pictures and derives the size-matched and symbol pictures,
 * which resizeEvent redraws whenever the cell size changes.
 */
#include "app/boardview.h"

#include <QAccessible>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>

#include "app/discdrawing.h"
#include "app/widgets.h"
#include "control/game.h"

namespace trevalk {
namespace {

// The disc in a picture of the board's pictures fills this share of its width.
constexpr qreal kDiscShare = 0.84;

// Centres a square of kDiscShare of the cell's width in it: for a 50-pixel cell the disc is 42
// pixels wide, starting 4 pixels in.
QRectF DiscRect(const QRectF& square) {
    const qreal d = square.width() * kDiscShare;
    return {square.center().x() - d / 2, square.center().y() - d / 2, d, d};
}

// Two strokes, a dark one and a light one within it, stand out on red and on yellow.
void StrokeTwice(QPainter& painter, const QPainterPath& path, qreal width, const QColor& inner,
                 const QColor& outer) {
    // The outer pen is 1.8 times as wide, so 0.4 of the width shows on each side of the inner
    // stroke; round caps soften the cross's ends.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(outer, width * 1.8, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
    painter.setPen(QPen(inner, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawPath(path);
}

// The high-contrast symbol of a disc in square: a light cross on red, a dark ring on
// yellow.
void PaintSymbol(QPainter& painter, const QRectF& square, BoardView::Disc disc) {
    if (disc == BoardView::Disc::None) return;
    const qreal radius = DiscRect(square).width() / 2;
    const QPointF centre = square.center();
    // The arms reach 45 percent of the radius along each axis, so the cross's ends, with their
    // strokes, stay inside the disc.
    const qreal arm = radius * 0.45;
    QPainterPath path;
    if (disc == BoardView::Disc::Red) {
        path.moveTo(centre + QPointF(-arm, -arm));
        path.lineTo(centre + QPointF(arm, arm));
        path.moveTo(centre + QPointF(arm, -arm));
        path.lineTo(centre + QPointF(-arm, arm));
        StrokeTwice(painter, path, radius * 0.18, Qt::white, QColor(40, 0, 0));
    } else {
        path.addEllipse(centre, arm, arm);
        StrokeTwice(painter, path, radius * 0.16, QColor(20, 20, 20), QColor(255, 250, 210));
    }
}

}  // namespace

// A cell of the board: its disc's picture with the marks and the symbol drawn over it.
class BoardCell : public PictureLabel {
  public:
    // Everything drawn over the picture; comparing two Looks lets SetLook skip a repaint when
    // nothing changed.
    struct Look {
        bool lastDisc = false;
        bool winLine = false;
        BoardView::Disc symbol = BoardView::Disc::None;
        const QPixmap* instead = nullptr;  // drawn in place of the picture (a disc falling)
        bool operator==(const Look&) const = default;
    };

    explicit BoardCell(QWidget* parent) : PictureLabel(parent) {}

    void SetLook(const Look& look) {
        if (look == look_) return;
        look_ = look;
        update();
    }
    const Look& CurrentLook() const { return look_; }

  protected:
    void paintEvent(QPaintEvent* event) override {
        // During a fall the cell draws only the given pixmap over its rect and none of the marks,
        // so the landing spot looks empty until the disc arrives.
        if (look_.instead != nullptr) {
            QPainter(this).drawPixmap(rect(), *look_.instead);
            return;
        }
        PictureLabel::paintEvent(event);
        // A plain disc needs only the label's own painting.
        if (!look_.lastDisc && !look_.winLine && look_.symbol == BoardView::Disc::None) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square = QRectF(rect());
        const qreal radius = DiscRect(square).width() / 2;
        // The symbol goes first, then the ring of the line of four at 0.86 of the radius, then the
        // last-disc dot on top, which covers the symbol's middle.
        PaintSymbol(painter, square, look_.symbol);
        if (look_.winLine) {
            QPainterPath ring;
            ring.addEllipse(square.center(), radius * 0.86, radius * 0.86);
            StrokeTwice(painter, ring, radius * 0.14, Qt::white, QColor(10, 20, 60));
        }
        if (look_.lastDisc) {
            painter.setPen(QPen(Qt::white, radius * 0.1));
            painter.setBrush(QColor(10, 20, 60));
            painter.drawEllipse(square.center(), radius * 0.22, radius * 0.22);
        }
    }

  private:
    Look look_;
};

BoardView::BoardView(QWidget* parent, PictureLabel* sideToMove, int buttonHeight)
    : QWidget(parent),
      board_(new QFrame(this)),
      sideToMove_(sideToMove),
      markerLayer_(nullptr),
      fallLayer_(nullptr),
      fall_(new QVariantAnimation(this)) {
    setObjectName("boardView");
    // The board takes the keys when it has the focus (see keyPressEvent).
    setFocusPolicy(Qt::TabFocus);
    // Here a button height under 20 is raised to 20.
    buttonHeight_ = buttonHeight >= 20 ? buttonHeight : 20;
    board_->setObjectName("pnlBoard");
    board_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    board_->setLineWidth(1);
    board_->setCursor(Qt::CrossCursor);
    // The one-pixel gaps between the cells show the board's dark blue.
    QPalette palette = board_->palette();
    palette.setColor(QPalette::Window, QColor(14, 42, 110));
    board_->setPalette(palette);
    board_->setAutoFillBackground(true);

    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            auto* cell = new BoardCell(board_);
            // Tags count down each column first: column 1, row 2 gives cell8, the same value as
            // Index(c, r).
            const int tag = c * kRows + r;
            cell->setObjectName(QString("cell%1").arg(tag));
            cells_[Index(c, r)] = cell;
            // c and r are captured by value, so each cell reports its own column and row, both
            // 0-based with rows from the top.
            connect(cell, &PictureLabel::clicked, this, [this, c, r] { emit cellClicked(c, r); });
        }
        // The ampersand makes the digit a mnemonic; NoFocus keeps the buttons from taking the
        // focus away from the board's keys.
        auto* button = new QPushButton(QString("&%1").arg(c + 1), this);
        button->setObjectName(QString("columnButton%1").arg(c + 1));
        button->setFocusPolicy(Qt::NoFocus);
        columnButtons_[static_cast<size_t>(c)] = button;
        connect(button, &QPushButton::clicked, this, [this, c] { emit columnButtonClicked(c); });
        // The column's mark sits in the button's right part, clear of its digit; clicks
        // go through it to the button.
        auto* badge = new QLabel(button);
        badge->setObjectName(QString("columnMark%1").arg(c + 1));
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        badge->setAlignment(Qt::AlignCenter);
        badge->setTextFormat(Qt::PlainText);
        QFont font = badge->font();
        font.setBold(true);
        font.setPixelSize(10);
        badge->setFont(font);
        // Hidden until SetColumnMark gives it a text.
        badge->hide();
        columnBadges_[static_cast<size_t>(c)] = badge;
    }

    // The layers of the keyboard's marker and of the falling disc lie over the cells and
    // let every click through to them.
    class Layer : public QWidget {
      public:
        Layer(QWidget* parent, std::function<void(QWidget*)> paint)
            : QWidget(parent), paint_(std::move(paint)) {}

      protected:
        // The layer holds no state; each paint calls back into BoardView, which reads the marker
        // or fall fields.
        void paintEvent(QPaintEvent*) override { paint_(this); }

      private:
        std::function<void(QWidget*)> paint_;
    };
    markerLayer_ = new Layer(board_, [this](QWidget* layer) { PaintMarker(layer); });
    markerLayer_->setObjectName("markerLayer");
    markerLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Hidden until the board takes the focus; focusInEvent shows it.
    markerLayer_->hide();
    fallLayer_ = new Layer(board_, [this](QWidget* layer) { PaintFall(layer); });
    fallLayer_->setObjectName("fallLayer");
    fallLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    fallLayer_->hide();
    // InQuad starts slow and speeds up, like a dropped object.
    fall_->setEasingCurve(QEasingCurve::InQuad);
    // Each step repaints the falling disc's column only.
    connect(fall_, &QVariantAnimation::valueChanged, fallLayer_, [this] {
        // The repainted strip starts at x = fallColumn_ * cellSize_, one cell wide and as high as
        // the layer.
        fallLayer_->update(fallColumn_ * cellSize_, 0, cellSize_, fallLayer_->height());
    });
    // When the animation ends on its own, FinishFall hides the layer and draws the disc in its
    // cell.
    connect(fall_, &QVariantAnimation::finished, this, &BoardView::FinishFall);

    // LayOut runs before the first resize, with the initial cellSize_ of kCellSize.
    LayOut();
    resize(sizeHint());
}

QSize BoardView::sizeHint() const {
    // The smallest panel plus one pixel each way, with the buttons below: 356 wide and 306 plus
    // the button height high.
    return {kBoardWidth + 1, kBoardHeight + 1 + buttonHeight_};
}

void BoardView::LayOut() {
    const int s = cellSize_;
    // Cells start 3 pixels in, each s - 1 wide with a one-pixel gap, so the panel is 5 pixels more
    // than the cells: 355 by 305 for s = 50.
    const int width = kColumns * s + 5;
    const int height = kRows * s + 5;
    // A board narrower than the view stands in its middle.
    const int left = std::max(0, (this->width() - width - 1) / 2);
    board_->setGeometry(left, 0, width, height);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r)
            cells_[Index(c, r)]->setGeometry(c * s + 3, r * s + 3, s - 1, s - 1);
        // Each button starts under its column's first cell pixel, s + 1 wide at steps of s, one
        // pixel below the panel.
        columnButtons_[static_cast<size_t>(c)]->setGeometry(left + c * s + 3, height + 1, s + 1,
                                                            buttonHeight_);
    }
    // The layers cover exactly the cells, so in their coordinates column c starts at c * s.
    markerLayer_->setGeometry(3, 3, kColumns * s - 1, kRows * s - 1);
    fallLayer_->setGeometry(3, 3, kColumns * s - 1, kRows * s - 1);
    // Setting each column's mark again with its own current text resizes the badges and their
    // fonts for the new sizes.
    for (int c = 0; c < kColumns; ++c) SetColumnMark(c, columnMarks_[c], ColumnMarkText(c));
}

void BoardView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The largest square cells that fit, never smaller than the first size.
    const int byWidth = (width() - 6) / kColumns;
    const int byHeight = (height() - buttonHeight_ - 6) / kRows;
    const int size = std::max(static_cast<int>(kCellSize), std::min(byWidth, byHeight));
    const bool newSize = size != cellSize_;
    // A fall is ended before the size changes, since its start and end values belong to the old
    // cell size.
    if (newSize) FinishFall();
    cellSize_ = size;
    LayOut();
    if (newSize) {
        // Only a new size redraws the pictures and every cell; a resize that keeps the size just
        // moves the board.
        MakeSizedPictures();
        for (int c = 0; c < kColumns; ++c)
            for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
    }
}

void BoardView::MakeSizedPictures() {
    pictures_ = givenPictures_;
    // At the smallest size the given pictures are used as they are; at other sizes only the three
    // cell pictures are drawn anew, and the small side-to-move pictures stay the given ones.
    if (cellSize_ == kCellSize) return;
    const qreal scale = devicePixelRatioF();
    // One pixel less than the cell pitch, matching the cell's s - 1 geometry; the device pixel
    // ratio keeps the pixels sharp on high-density screens.
    const qreal size = cellSize_ - 1;
    pictures_.red = QPixmap::fromImage(CellImage(&kRedDisc, size, scale));
    pictures_.yellow = QPixmap::fromImage(CellImage(&kYellowDisc, size, scale));
    pictures_.empty = QPixmap::fromImage(CellImage(nullptr, size, scale));
}

int BoardView::LandingRow(int c) const {
    // Scans from the bottom row (5) upward; the first empty cell from below is where a dropped
    // disc stops.
    for (int r = kRows - 1; r >= 0; --r)
        if (discs_[Index(c, r)] == Disc::None) return r;
    return -1;
}

void BoardView::SetMarkerColumn(int c) {
    // Columns out of range clamp to the edges, so Left on column 0 stays at 0.
    markerColumn_ = std::clamp(c, 0, kColumns - 1);
    markerLayer_->update();
}

void BoardView::keyPressEvent(QKeyEvent* event) {
    // Keys with Control, Alt or Meta go on untouched to the window.
    if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) {
        QWidget::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Left:
            SetMarkerColumn(markerColumn_ - 1);
            return;
        case Qt::Key_Right:
            SetMarkerColumn(markerColumn_ + 1);
            return;
        case Qt::Key_Home:
            SetMarkerColumn(0);
            return;
        case Qt::Key_End:
            SetMarkerColumn(kColumns - 1);
            return;
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Down:
        case Qt::Key_Space:
            // Dropping emits the same signal as a column button, so the window handles it like a
            // click on that button.
            emit columnButtonClicked(markerColumn_);
            return;
        default:
            // Every other key goes on to the window.
            QWidget::keyPressEvent(event);
    }
}

void BoardView::focusInEvent(QFocusEvent* event) {
    QWidget::focusInEvent(event);
    markerLayer_->show();
    // The marker is raised over the cells; a fall under way is raised again above it so the
    // falling disc stays on top.
    markerLayer_->raise();
    if (fallColumn_ >= 0) fallLayer_->raise();
    markerLayer_->update();
}

void BoardView::focusOutEvent(QFocusEvent* event) {
    QWidget::focusOutEvent(event);
    markerLayer_->hide();
}

void BoardView::PaintMarker(QWidget* layer) {
    // Draws nothing without the focus, even if the layer is asked to paint.
    if (!hasFocus()) return;
    const int s = cellSize_;
    QPainter painter(layer);
    painter.setRenderHint(QPainter::Antialiasing);
    // The marked column: a light frame with a dark edge, to be seen on the blue board and
    // on any disc.
    const QRectF column(markerColumn_ * s + 0.5, 0.5, s - 2, layer->height() - 1.0);
    // The line grows with the cell but is at least 2 pixels: 2.5 for cells of 50.
    const qreal line = std::max(2.0, s / 20.0);
    painter.setBrush(Qt::NoBrush);
    // The dark pen, 2.2 times the white one, is drawn first, so a dark edge shows on both sides of
    // the white frame.
    painter.setPen(QPen(QColor(10, 20, 60), line * 2.2));
    painter.drawRoundedRect(column.adjusted(line, line, -line, -line), s / 8.0, s / 8.0);
    painter.setPen(QPen(QColor(255, 255, 255), line));
    painter.drawRoundedRect(column.adjusted(line, line, -line, -line), s / 8.0, s / 8.0);
    // The disc of the side to move where it would land, half seen.
    const int row = LandingRow(markerColumn_);
    // A full column shows the frame but no ghost disc.
    if (row < 0) return;
    const QRectF square(markerColumn_ * s, row * s, s - 1, s - 1);
    // At 0.55 opacity the ghost reads as a preview, not a played disc.
    painter.setOpacity(0.55);
    DrawDisc(painter, DiscRect(square), sideToMoveYellow_ ? kYellowDisc : kRedDisc);
}

BoardView::~BoardView() {
    // The layer goes before the animation: a fall ended now draws nothing more.
    fall_->disconnect(this);
    fall_->stop();
}

PictureLabel* BoardView::Cell(int c, int r) const {
    return cells_[Index(c, r)];
}

void BoardView::SetPictures(const BoardPictures& pictures) {
    givenPictures_ = pictures;
    // A picture that could not be loaded (missing or damaged) is drawn by the program
    // itself, as the board is at other sizes, so that the board still reads.
    const qreal scale = devicePixelRatioF();
    const auto drawn = [](const QImage& image) { return QPixmap::fromImage(image); };
    BoardPictures& given = givenPictures_;
    if (given.empty.isNull()) given.empty = drawn(CellImage(nullptr, kCellPicture, scale));
    if (given.red.isNull()) given.red = drawn(CellImage(&kRedDisc, kCellPicture, scale));
    if (given.yellow.isNull()) given.yellow = drawn(CellImage(&kYellowDisc, kCellPicture, scale));
    if (given.smallRed.isNull())
        given.smallRed = drawn(SmallDiscImage(kRedDisc, kSmallPicture, scale));
    if (given.smallYellow.isNull())
        given.smallYellow = drawn(SmallDiscImage(kYellowDisc, kSmallPicture, scale));
    // The sized and symbol pictures derive from the completed given set, and the cells and
    // side-to-move picture are redrawn from them, in that order.
    MakeSizedPictures();
    MakeSymbolPictures();
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
    ShowSideToMove(sideToMoveYellow_);
}

void BoardView::Clear() {
    // The fall ends first, so its cell is not left in the empty look.
    FinishFall();
    ClearColumnMarks();
    discs_.fill(Disc::None);
    marks_.fill(CellMark::None);
    lastDisc_ = {-1, -1};
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
}

void BoardView::ShowPosition(const Position& pos) {
    FinishFall();
    marks_.fill(CellMark::None);
    lastDisc_ = {-1, -1};
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            // The position's board is indexed from 1; anything but kYellow or kRed shows empty.
            const int32_t square = pos.board[c + 1][r + 1];
            SetDisc(c, r,
                    square == kYellow ? Disc::Yellow
                    : square == kRed  ? Disc::Red
                                      : Disc::None);
        }
    }
}

void BoardView::SetDisc(int c, int r, Disc disc) {
    FinishFall();
    // Any change of content drops every column's mark, since they rate the former position;
    // setting the same disc again keeps them.
    if (discs_[Index(c, r)] != disc) ClearColumnMarks();
    discs_[Index(c, r)] = disc;
    RefreshCell(c, r);
    // The ghost disc of the marker may now land elsewhere.
    if (c == markerColumn_) markerLayer_->update();
}

void BoardView::DropDisc(int c, int r, Disc disc) {
    SetDisc(c, r, disc);
    // SetDisc has already placed the disc; the fall is only drawn with falling discs on, a real
    // disc and the board visible.
    if (!fallingDiscs_ || disc == Disc::None || !isVisible()) return;
    const int s = cellSize_;
    fallColumn_ = c;
    fallRow_ = r;
    fallDisc_ = disc;
    // With fallColumn_ and fallRow_ set, RefreshCell gives the cell the empty look until the fall
    // ends.
    RefreshCell(c, r);
    // From half a cell above the board down to the cell: the time of a fall under gravity.
    fall_->setStartValue(-s / 2);
    fall_->setEndValue(r * s);
    // With the default 150 ms, a fall into row 5 takes 150 ms and one into row 0 takes 150 *
    // sqrt(1/6), about 61 ms.
    fall_->setDuration(static_cast<int>(std::lround(fallMs_ * std::sqrt((r + 1.0) / kRows))));
    fallLayer_->show();
    fallLayer_->raise();
    fall_->start();
}

void BoardView::FinishFall() {
    if (fallColumn_ < 0) return;
    const int c = fallColumn_;
    const int r = fallRow_;
    // The fields are cleared before the refresh so RefreshCell draws the disc; a second call
    // returns at once.
    fallColumn_ = fallRow_ = -1;
    fall_->stop();
    fallLayer_->hide();
    RefreshCell(c, r);
}

void BoardView::PaintFall(QWidget* layer) {
    if (fallColumn_ < 0) return;
    const QPixmap& picture = fallDisc_ == Disc::Yellow ? pictures_.yellow : pictures_.red;
    const int s = cellSize_;
    // The top edge is the animation's current value, running from -s/2 to r * s.
    const QRectF square(fallColumn_ * s, fall_->currentValue().toReal(), s - 1, s - 1);
    QPainter painter(layer);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the disc falls, not the piece of board around it in its picture.
    QPainterPath disc;
    disc.addEllipse(DiscRect(square));
    // Clipping to the disc's circle keeps the picture's square of board from covering the column
    // it passes.
    painter.setClipPath(disc);
    painter.drawPixmap(square, picture, QRectF(picture.rect()));
    if (highContrast_) PaintSymbol(painter, square, fallDisc_);
}

void BoardView::SetCellMark(int c, int r, CellMark mark) {
    marks_[Index(c, r)] = mark;
    RefreshCell(c, r);
}

void BoardView::ClearCellMarks() {
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r)
            if (marks_[Index(c, r)] != CellMark::None) SetCellMark(c, r, CellMark::None);
}

void BoardView::SetLastDisc(int c, int r) {
    const std::array<int, 2> before = lastDisc_;
    lastDisc_ = c < 0 ? std::array<int, 2>{-1, -1} : std::array<int, 2>{c, r};
    // The former cell is refreshed after lastDisc_ changes, so its dot goes; a negative c only
    // clears.
    if (before[0] >= 0) RefreshCell(before[0], before[1]);
    if (c >= 0) RefreshCell(c, r);
}

void BoardView::SetAccessibleTexts(const AccessibleTexts& texts) {
    accessibleTexts_ = texts;
    for (int c = 0; c < kColumns; ++c) {
        NameColumnButton(c);
        for (int r = 0; r < kRows; ++r) NameCell(c, r);
    }
}

void BoardView::NameCell(int c, int r) {
    const Disc disc = discs_[Index(c, r)];
    const QString& content = disc == Disc::Yellow ? accessibleTexts_.yellow
                             : disc == Disc::Red  ? accessibleTexts_.red
                                                  : accessibleTexts_.empty;
    // Rows are named from the bottom: r = 5 is row 1, so column 0, row 5 gives "1, 1: " plus its
    // content with the default format.
    const QString name = accessibleTexts_.cell.arg(c + 1).arg(kRows - r).arg(content);
    BoardCell* cell = cells_[Index(c, r)];
    // An unchanged name sends no event, so refreshing a cell whose disc stayed put announces
    // nothing.
    if (cell->accessibleName() == name) return;
    cell->setAccessibleName(name);
    // A screen reader hears the change (a disc played or taken back).
    QAccessibleEvent changed(cell, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void BoardView::NameColumnButton(int c) {
    QPushButton* button = columnButtons_[static_cast<size_t>(c)];
    QString name = accessibleTexts_.column.arg(c + 1);
    const QString mark = ColumnMarkText(c);
    // The mark's text, if any, follows the name for screen readers.
    if (!mark.isEmpty()) name += " " + mark;
    button->setAccessibleName(name);
}

void BoardView::RefreshCell(int c, int r) {
    const CellMark mark = marks_[Index(c, r)];
    // A Hidden mark draws the cell empty and without overlays while its disc stays in discs_.
    const Disc disc = mark == CellMark::Hidden ? Disc::None : discs_[Index(c, r)];
    BoardCell* cell = cells_[Index(c, r)];
    cell->SetPicture(disc == Disc::Yellow ? pictures_.yellow
                     : disc == Disc::Red  ? pictures_.red
                                          : pictures_.empty);
    BoardCell::Look look;
    if (c == fallColumn_ && r == fallRow_) {
        look.instead = &pictures_.empty;  // the disc is still on its way
    } else if (disc != Disc::None) {
        look.lastDisc = lastDisc_[0] == c && lastDisc_[1] == r;
        look.winLine = mark == CellMark::WinLine;
        look.symbol = highContrast_ ? disc : Disc::None;
    }
    cell->SetLook(look);
    // Naming reads discs_, so a hidden disc is still named as present.
    NameCell(c, r);
}

void BoardView::MakeSymbolPictures() {
    const auto withSymbol = [](const QPixmap& picture, Disc disc) {
        // A missing picture stays null.
        if (picture.isNull()) return picture;
        QPixmap drawn = picture;
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        // The device-independent size keeps the symbol fitted to the pixmap on high-density
        // screens.
        PaintSymbol(painter, QRectF(QPointF(0, 0), drawn.deviceIndependentSize()), disc);
        return drawn;
    };
    symbolSmallRed_ = withSymbol(pictures_.smallRed, Disc::Red);
    symbolSmallYellow_ = withSymbol(pictures_.smallYellow, Disc::Yellow);
}

void BoardView::ShowSideToMove(bool yellow) {
    sideToMoveYellow_ = yellow;
    markerLayer_->update();
    if (highContrast_)
        sideToMove_->SetPicture(yellow ? symbolSmallYellow_ : symbolSmallRed_);
    else
        sideToMove_->SetPicture(yellow ? pictures_.smallYellow : pictures_.smallRed);
}

void BoardView::SetFallingDiscs(bool on) {
    fallingDiscs_ = on;
    // Turning the option off ends a fall under way at once.
    if (!on) FinishFall();
}

void BoardView::SetHighContrast(bool on) {
    highContrast_ = on;
    // All 42 cells are refreshed, since each Look's symbol depends on the flag.
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
    ShowSideToMove(sideToMoveYellow_);
}

void BoardView::SetColumnButtonHeight(int height) {
    // LayOut also sets the column marks again, whose font and badge height follow the button
    // height.
    buttonHeight_ = height;
    LayOut();
}

void BoardView::SetColumnMark(int c, ColumnMark kind, const QString& text) {
    // Columns outside 0..6 are ignored.
    if (c < 0 || c >= kColumns) return;
    const auto i = static_cast<size_t>(c);
    QLabel* badge = columnBadges_[i];
    const QPushButton* button = columnButtons_[i];
    columnMarks_[i] = kind;
    // Removing a mark also restores the button's default style, putting its digit back in the
    // middle.
    if (kind == ColumnMark::None) {
        badge->clear();
        badge->hide();
        columnButtons_[i]->setStyleSheet(QString());
        NameColumnButton(c);
        return;
    }
    badge->setText(text);
    NameColumnButton(c);
    // The mark grows with the board.
    QFont font = badge->font();
    // A fifth of the cell, at most the button height minus 9 and at least 10: cells of 77 with
    // 30-pixel buttons give min(15, 21) = 15 pixels.
    font.setPixelSize(std::max(10, std::min(cellSize_ / 5, buttonHeight_ - 9)));
    badge->setFont(font);
    // The hint's column stands out: dark text on a light green patch; a rating is dark
    // text on a white patch. Either is framed, so that it does not run into the column's
    // digit ("1-15" would read as a range).
    badge->setStyleSheet(kind == ColumnMark::Best
                             ? "QLabel { color: #003000; background: #a8f0a0;"
                               " border: 1px solid #006000; border-radius: 3px; }"
                             : "QLabel { color: #202020; background: #ffffff;"
                               " border: 1px solid #808080; border-radius: 3px; }");
    // Only as wide as its text, at the button's right end; the column's digit moves to
    // the left end meanwhile, so that a wide mark ("+14") never covers it.
    const int width = std::max(12, badge->fontMetrics().horizontalAdvance(text) + 6);
    // A 20-pixel text gives a badge 26 wide, at least 12 wide and 8 high, placed 3 pixels from the
    // button's top and right.
    const int height = std::max(8, button->height() - 6);
    badge->setGeometry(button->width() - width - 3, 3, width, height);
    badge->show();
    // The digit's left padding grows with the cell, at least 4 pixels.
    columnButtons_[i]->setStyleSheet(
        QString("QPushButton { text-align: left; padding-left: %1px; }")
            .arg(std::max(4, cellSize_ / 10)));
}

void BoardView::ClearColumnMarks() {
    for (int c = 0; c < kColumns; ++c)
        if (columnMarks_[static_cast<size_t>(c)] != ColumnMark::None)
            SetColumnMark(c, ColumnMark::None, QString());
}

QString BoardView::ColumnMarkText(int c) const {
    // With no mark the text reads empty, whatever the badge holds.
    return columnMarks_[static_cast<size_t>(c)] == ColumnMark::None
               ? QString()
               : columnBadges_[static_cast<size_t>(c)]->text();
}

void BoardView::SetCursorShape(Qt::CursorShape shape) {
    // Only the board panel takes the shape, not the column buttons.
    board_->setCursor(shape);
}

}  // namespace trevalk
