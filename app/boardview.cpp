#include "app/boardview.h"

#include <QFrame>
#include <QPushButton>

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
    }
    resize(kBoardWidth + 1, kBoardHeight + 1 + columnButtons_[0]->height());
}

void BoardView::SetPictures(const BoardPictures& pictures) {
    pictures_ = pictures;
    for (int c = 0; c < kColumns; ++c)
        for (int r = 0; r < kRows; ++r) RefreshCell(c, r);
}

void BoardView::Clear() {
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
}

void BoardView::SetCursorShape(Qt::CursorShape shape) { board_->setCursor(shape); }

}  // namespace trevalk
