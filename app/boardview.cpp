#include "app/boardview.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

#include "app/widgets.h"
#include "engine/state.h"

namespace trevalk {

BoardView::BoardView(QWidget* parent, PictureLabel* sideToMove, int buttonHeight)
    : QWidget(parent), board_(new QFrame(this)), sideToMove_(sideToMove) {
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
            auto* cell = new PictureLabel(board_);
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
    resize(kBoardWidth + 1, kBoardHeight + 1 + columnButtons_[0]->height());
}

void BoardView::SetPictures(const BoardPictures& pictures) {
    pictures_ = pictures;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
}

void BoardView::Clear() {
    ClearColumnMarks();
    discs_.fill(Disc::None);
    marks_.fill(CellMark::None);
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
}

void BoardView::ShowPosition(const Position& pos) {
    marks_.fill(CellMark::None);
    for (int c = 0; c < kColumns; ++c) {
        for (int r = 0; r < kRows; ++r) {
            const int32_t square = pos.board[c + 1][r + 1];
            SetDisc(c, r,
                    square == kYellow ? Disc::Yellow : square == kRed ? Disc::Red : Disc::None);
        }
    }
}

void BoardView::SetDisc(int c, int r, Disc disc) {
    if (discs_[Index(c, r)] != disc) ClearColumnMarks();
    discs_[Index(c, r)] = disc;
    RefreshCell(c, r);
}

void BoardView::SetCellMark(int c, int r, CellMark mark) {
    marks_[Index(c, r)] = mark;
    RefreshCell(c, r);
}

void BoardView::RefreshCell(int c, int r) {
    const Disc disc = marks_[Index(c, r)] == CellMark::Hidden ? Disc::None : discs_[Index(c, r)];
    cells_[Index(c, r)]->SetPicture(disc == Disc::Yellow ? pictures_.yellow
                                    : disc == Disc::Red  ? pictures_.red
                                                         : pictures_.empty);
}

void BoardView::ShowSideToMove(bool yellow) {
    sideToMove_->SetPicture(yellow ? pictures_.smallYellow : pictures_.smallRed);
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

void BoardView::SetCursorShape(Qt::CursorShape shape) { board_->setCursor(shape); }

}  // namespace trevalk
