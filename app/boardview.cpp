#include "app/boardview.h"

#include <QFrame>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVariantAnimation>
#include <algorithm>
#include <cmath>

#include "app/widgets.h"
#include "engine/state.h"

namespace trevalk {
namespace {

// The disc in a picture of the board's pictures fills this share of its width.
constexpr qreal kDiscShare = 0.84;

QRectF DiscRect(const QRectF& square) {
    const qreal d = square.width() * kDiscShare;
    return {square.center().x() - d / 2, square.center().y() - d / 2, d, d};
}

// Two strokes, a dark one and a light one within it, stand out on red and on yellow.
void StrokeTwice(QPainter& painter, const QPainterPath& path, qreal width, const QColor& inner,
                 const QColor& outer) {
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
        if (look_.instead != nullptr) {
            QPainter(this).drawPixmap(rect(), *look_.instead);
            return;
        }
        PictureLabel::paintEvent(event);
        if (!look_.lastDisc && !look_.winLine && look_.symbol == BoardView::Disc::None) return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF square = QRectF(rect());
        const qreal radius = DiscRect(square).width() / 2;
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
      fallLayer_(nullptr),
      fall_(new QVariantAnimation(this)) {
    setObjectName("boardView");
    board_->setObjectName("pnlBoard");
    board_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    board_->setLineWidth(1);
    board_->setGeometry(0, 0, kBoardWidth, kBoardHeight);
    board_->setCursor(Qt::CrossCursor);
    // The one-pixel gaps between the cells show the board's dark blue.
    QPalette palette = board_->palette();
    palette.setColor(QPalette::Window, QColor(14, 42, 110));
    board_->setPalette(palette);
    board_->setAutoFillBackground(true);

    const int s = kBoardWidth / kColumns;
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            auto* cell = new BoardCell(board_);
            const int tag = c * kRows + r;
            cell->setObjectName(QString("cell%1").arg(tag));
            cell->setGeometry(c * s + 3, r * s + 3, s - 1, s - 1);
            cells_[Index(c, r)] = cell;
            connect(cell, &PictureLabel::clicked, this, [this, c, r] { emit cellClicked(c, r); });
        }
        auto* button = new QPushButton(QString("&%1").arg(c + 1), this);
        button->setObjectName(QString("columnButton%1").arg(c + 1));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(c * s + 3, kBoardHeight + 1, s + 1,
                            buttonHeight >= 20 ? buttonHeight : 20);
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
        badge->hide();
        columnBadges_[static_cast<size_t>(c)] = badge;
    }

    // The falling disc's layer lies over the cells and lets every click through to them.
    class FallLayer : public QWidget {
      public:
        FallLayer(QWidget* parent, BoardView* view) : QWidget(parent), view_(view) {}

      protected:
        void paintEvent(QPaintEvent*) override { view_->PaintFall(this); }

      private:
        BoardView* view_;
    };
    fallLayer_ = new FallLayer(board_, this);
    fallLayer_->setObjectName("fallLayer");
    fallLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
    fallLayer_->setGeometry(3, 3, kColumns * s - 1, kRows * s - 1);
    fallLayer_->hide();
    fall_->setEasingCurve(QEasingCurve::InQuad);
    // Each step repaints the falling disc's column only.
    connect(fall_, &QVariantAnimation::valueChanged, fallLayer_, [this] {
        const int s = kBoardWidth / kColumns;
        fallLayer_->update(fallColumn_ * s, 0, s, fallLayer_->height());
    });
    connect(fall_, &QVariantAnimation::finished, this, &BoardView::FinishFall);

    resize(kBoardWidth + 1, kBoardHeight + 1 + columnButtons_[0]->height());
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
    pictures_ = pictures;
    MakeSymbolPictures();
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
    ShowSideToMove(sideToMoveYellow_);
}

void BoardView::Clear() {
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
    if (discs_[Index(c, r)] != disc) ClearColumnMarks();
    discs_[Index(c, r)] = disc;
    RefreshCell(c, r);
}

void BoardView::DropDisc(int c, int r, Disc disc) {
    SetDisc(c, r, disc);
    if (!fallingDiscs_ || disc == Disc::None || !isVisible()) return;
    const int s = kBoardWidth / kColumns;
    fallColumn_ = c;
    fallRow_ = r;
    fallDisc_ = disc;
    RefreshCell(c, r);
    // From half a cell above the board down to the cell: the time of a fall under gravity.
    fall_->setStartValue(-s / 2);
    fall_->setEndValue(r * s);
    fall_->setDuration(static_cast<int>(std::lround(fallMs_ * std::sqrt((r + 1.0) / kRows))));
    fallLayer_->show();
    fallLayer_->raise();
    fall_->start();
}

void BoardView::FinishFall() {
    if (fallColumn_ < 0) return;
    const int c = fallColumn_;
    const int r = fallRow_;
    fallColumn_ = fallRow_ = -1;
    fall_->stop();
    fallLayer_->hide();
    RefreshCell(c, r);
}

void BoardView::PaintFall(QWidget* layer) {
    if (fallColumn_ < 0) return;
    const QPixmap& picture = fallDisc_ == Disc::Yellow ? pictures_.yellow : pictures_.red;
    const int s = kBoardWidth / kColumns;
    const QRectF square(fallColumn_ * s, fall_->currentValue().toReal(), s - 1, s - 1);
    QPainter painter(layer);
    painter.setRenderHint(QPainter::Antialiasing);
    // Only the disc falls, not the piece of board around it in its picture.
    QPainterPath disc;
    disc.addEllipse(DiscRect(square));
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
    if (before[0] >= 0) RefreshCell(before[0], before[1]);
    if (c >= 0) RefreshCell(c, r);
}

void BoardView::RefreshCell(int c, int r) {
    const CellMark mark = marks_[Index(c, r)];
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
}

void BoardView::MakeSymbolPictures() {
    const auto withSymbol = [](const QPixmap& picture, Disc disc) {
        if (picture.isNull()) return picture;
        QPixmap drawn = picture;
        QPainter painter(&drawn);
        painter.setRenderHint(QPainter::Antialiasing);
        PaintSymbol(painter, QRectF(QPointF(0, 0), drawn.deviceIndependentSize()), disc);
        return drawn;
    };
    symbolSmallRed_ = withSymbol(pictures_.smallRed, Disc::Red);
    symbolSmallYellow_ = withSymbol(pictures_.smallYellow, Disc::Yellow);
}

void BoardView::ShowSideToMove(bool yellow) {
    sideToMoveYellow_ = yellow;
    if (highContrast_)
        sideToMove_->SetPicture(yellow ? symbolSmallYellow_ : symbolSmallRed_);
    else
        sideToMove_->SetPicture(yellow ? pictures_.smallYellow : pictures_.smallRed);
}

void BoardView::SetFallingDiscs(bool on) {
    fallingDiscs_ = on;
    if (!on) FinishFall();
}

void BoardView::SetHighContrast(bool on) {
    highContrast_ = on;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
    ShowSideToMove(sideToMoveYellow_);
}

void BoardView::SetColumnButtonHeight(int height) {
    for (QPushButton* button : columnButtons_) button->resize(button->width(), height);
    for (int c = 0; c < kColumns; ++c) SetColumnMark(c, columnMarks_[c], ColumnMarkText(c));
}

void BoardView::SetColumnMark(int c, ColumnMark kind, const QString& text) {
    if (c < 0 || c >= kColumns) return;
    const auto i = static_cast<size_t>(c);
    QLabel* badge = columnBadges_[i];
    const QPushButton* button = columnButtons_[i];
    columnMarks_[i] = kind;
    if (kind == ColumnMark::None) {
        badge->clear();
        badge->hide();
        return;
    }
    badge->setText(text);
    // The hint's column stands out: dark text on a light green patch with a frame; a
    // rating is plain text on the button.
    badge->setStyleSheet(kind == ColumnMark::Best
                             ? "QLabel { color: #003000; background: #a8f0a0;"
                               " border: 1px solid #006000; border-radius: 3px; }"
                             : "QLabel { color: #202020; }");
    // Only as wide as its text, so that the column's digit in the middle stays readable.
    const int width = std::max(12, badge->fontMetrics().horizontalAdvance(text) + 4);
    const int height = std::max(8, button->height() - 6);
    badge->setGeometry(button->width() - width - 2, 3, width, height);
    badge->show();
}

void BoardView::ClearColumnMarks() {
    for (int c = 0; c < kColumns; ++c)
        if (columnMarks_[static_cast<size_t>(c)] != ColumnMark::None)
            SetColumnMark(c, ColumnMark::None, QString());
}

QString BoardView::ColumnMarkText(int c) const {
    return columnMarks_[static_cast<size_t>(c)] == ColumnMark::None
               ? QString()
               : columnBadges_[static_cast<size_t>(c)]->text();
}

void BoardView::SetCursorShape(Qt::CursorShape shape) {
    board_->setCursor(shape);
}

}  // namespace trevalk
