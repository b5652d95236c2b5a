// The board view on its own: what its clicks report and how a cell's mark covers its disc.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

#include "app/boardview.h"
#include "app/widgets.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

QPixmap Filled(const QColor& colour) {
    QPixmap picture(8, 8);
    picture.fill(colour);
    return picture;
}

class BoardViewTest : public ::testing::Test {
protected:
    BoardViewTest() : view(nullptr, &sideToMove, 20) {
        view.SetPictures({Filled(Qt::red), Filled(Qt::yellow), Filled(Qt::white),
                          Filled(Qt::darkRed), Filled(Qt::darkYellow)});
        view.show();
    }
    qint64 Shown(int c, int r) const { return view.Cell(c, r)->Picture().cacheKey(); }

    PictureLabel sideToMove;
    BoardView view;
};

TEST_F(BoardViewTest, ClicksReportTheirCellOrColumn) {
    QSignalSpy cells(&view, &BoardView::cellClicked);
    QSignalSpy buttons(&view, &BoardView::columnButtonClicked);
    const int clicked[][2] = {{0, 0}, {6, 5}, {3, 2}};
    for (const auto& at : clicked) {
        QTest::mouseClick(view.Cell(at[0], at[1]), Qt::LeftButton);
        ASSERT_EQ(cells.size(), 1);
        EXPECT_EQ(cells.takeFirst(), (QList<QVariant>{at[0], at[1]}));
    }
    for (const int c : {0, 4, 6}) {
        QTest::mouseClick(view.ColumnButton(c), Qt::LeftButton);
        ASSERT_EQ(buttons.size(), 1);
        EXPECT_EQ(buttons.takeFirst().at(0).toInt(), c);
    }
    EXPECT_TRUE(cells.isEmpty());
}

TEST_F(BoardViewTest, AHiddenCellShowsEmptyUntilItsMarkGoesOrTheBoardIsDrawnAgain) {
    const BoardPictures& pictures = view.Pictures();
    view.SetDisc(2, 5, BoardView::Disc::Red);
    view.SetCellMark(2, 5, BoardView::CellMark::Hidden);
    EXPECT_EQ(Shown(2, 5), pictures.empty.cacheKey());
    view.SetDisc(2, 5, BoardView::Disc::Yellow);  // the mark still covers the new disc
    EXPECT_EQ(Shown(2, 5), pictures.empty.cacheKey());
    view.SetCellMark(2, 5, BoardView::CellMark::None);
    EXPECT_EQ(Shown(2, 5), pictures.yellow.cacheKey());

    // Drawing a position takes every mark away. The board's row 6 is the bottom row, the
    // view's row 5.
    Position pos;
    std::memset(&pos, 0, sizeof pos);
    pos.board[3][6] = kRed;
    pos.board[4][6] = kYellow;
    view.SetCellMark(2, 5, BoardView::CellMark::Hidden);
    view.ShowPosition(pos);
    EXPECT_EQ(Shown(2, 5), pictures.red.cacheKey());
    EXPECT_EQ(Shown(3, 5), pictures.yellow.cacheKey());
    EXPECT_EQ(Shown(2, 0), pictures.empty.cacheKey());

    view.Clear();
    EXPECT_EQ(Shown(2, 5), pictures.empty.cacheKey());
    view.ShowSideToMove(true);
    EXPECT_EQ(sideToMove.Picture().cacheKey(), pictures.smallYellow.cacheKey());
}

}  // namespace
}  // namespace trevalk::testing
