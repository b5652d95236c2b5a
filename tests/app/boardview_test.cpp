// The board view on its own: what its clicks report and how a cell's mark covers its disc.
#include "app/boardview.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>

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

// The cell as it is drawn on the screen.
QImage Drawn(PictureLabel* cell) {
    return cell->grab().toImage();
}
QColor Centre(const QImage& image) {
    return image.pixelColor(image.width() / 2, image.height() / 2);
}

TEST_F(BoardViewTest, MarksAndSymbolsAreDrawnOverTheDiscAndKeepItsPicture) {
    view.SetDisc(1, 5, BoardView::Disc::Red);
    view.SetDisc(2, 5, BoardView::Disc::Yellow);
    const QImage plainRed = Drawn(view.Cell(1, 5));
    const QImage plainYellow = Drawn(view.Cell(2, 5));
    ASSERT_EQ(Centre(plainRed), QColor(Qt::red));

    // The last disc: a dark dot in the middle, on whichever disc was played last; a
    // cell without a disc carries no mark.
    view.SetLastDisc(1, 5);
    EXPECT_LT(Centre(Drawn(view.Cell(1, 5))).lightness(), 80);
    view.SetLastDisc(2, 5);
    EXPECT_EQ(Drawn(view.Cell(1, 5)), plainRed);
    EXPECT_LT(Centre(Drawn(view.Cell(2, 5))).lightness(), 80);
    view.SetLastDisc(3, 5);
    EXPECT_EQ(Drawn(view.Cell(2, 5)), plainYellow);
    EXPECT_EQ(Drawn(view.Cell(3, 5)), Drawn(view.Cell(3, 4)));
    view.SetLastDisc(-1, -1);

    // The line of four: a ring near the disc's edge.
    view.SetCellMark(1, 5, BoardView::CellMark::WinLine);
    EXPECT_NE(Drawn(view.Cell(1, 5)), plainRed);
    EXPECT_EQ(Centre(Drawn(view.Cell(1, 5))), QColor(Qt::red));
    view.ClearCellMarks();
    EXPECT_EQ(Drawn(view.Cell(1, 5)), plainRed);

    // High contrast: a light cross on red (light in the middle), a dark ring on yellow
    // (the middle stays yellow); the pictures the cells hold stay the shared ones.
    view.SetHighContrast(true);
    EXPECT_GT(Centre(Drawn(view.Cell(1, 5))).lightness(), 200);
    const QImage yellow = Drawn(view.Cell(2, 5));
    EXPECT_EQ(Centre(yellow), QColor(Qt::yellow));
    EXPECT_NE(yellow, plainYellow);
    EXPECT_EQ(view.Cell(1, 5)->Picture().cacheKey(), view.Pictures().red.cacheKey());
    EXPECT_NE(sideToMove.Picture().cacheKey(), view.Pictures().smallRed.cacheKey());
    view.SetHighContrast(false);
    EXPECT_EQ(Drawn(view.Cell(1, 5)), plainRed);
    EXPECT_EQ(sideToMove.Picture().cacheKey(), view.Pictures().smallRed.cacheKey());
}

TEST_F(BoardViewTest, AFallingDiscHoldsItsCellAtOnceAndShowsItWhenTheFallEnds) {
    const QImage empty = Drawn(view.Cell(4, 5));
    view.SetFallingDiscs(true);
    view.SetFallTime(60000);
    view.DropDisc(4, 5, BoardView::Disc::Red);
    EXPECT_TRUE(view.Falling());
    EXPECT_EQ(view.Cell(4, 5)->Picture().cacheKey(), view.Pictures().red.cacheKey());
    EXPECT_EQ(Drawn(view.Cell(4, 5)), empty);  // the disc is on its way
    view.FinishFall();
    EXPECT_FALSE(view.Falling());
    EXPECT_EQ(Centre(Drawn(view.Cell(4, 5))), QColor(Qt::red));

    view.SetFallTime(BoardView::kFallMs);
    view.DropDisc(4, 4, BoardView::Disc::Yellow);
    QTRY_VERIFY_WITH_TIMEOUT(!view.Falling(), 5000);
    EXPECT_EQ(Centre(Drawn(view.Cell(4, 4))), QColor(Qt::yellow));

    // Nothing falls with the option off or on a board that is not on the screen.
    view.SetFallingDiscs(false);
    view.DropDisc(4, 3, BoardView::Disc::Red);
    EXPECT_FALSE(view.Falling());
    view.SetFallingDiscs(true);
    view.hide();
    view.DropDisc(4, 2, BoardView::Disc::Red);
    EXPECT_FALSE(view.Falling());
}

}  // namespace
}  // namespace trevalk::testing
