// The board view on its own: what its clicks report and how a cell's mark covers its disc.
#include "app/boardview.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <cstring>
#include <map>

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

namespace trevalk::testing {
namespace {

// The board grows with the view in square cells, its cells' pictures drawn anew at their
// size in device pixels (sharp, not a small picture stretched), and shrinks back.
TEST_F(BoardViewTest, TheBoardGrowsWithTheViewAndItsPicturesWithIt) {
    view.SetDisc(3, 5, BoardView::Disc::Yellow);
    const QSize first = view.size();
    EXPECT_EQ(view.CellSize(), BoardView::kCellSize);
    view.resize(1000, 800);
    const int s = view.CellSize();
    EXPECT_GT(s, 2 * BoardView::kCellSize - 10);
    EXPECT_LE(BoardView::kRows * s + 5 + view.ColumnButton(0)->height() + 1, view.height());
    EXPECT_LE(BoardView::kColumns * s + 5, view.width());
    const PictureLabel* cell = view.Cell(3, 5);
    EXPECT_EQ(cell->size(), QSize(s - 1, s - 1));
    EXPECT_EQ(Shown(3, 5), view.Pictures().yellow.cacheKey());
    const QPixmap& yellow = view.Pictures().yellow;
    EXPECT_EQ(yellow.deviceIndependentSize().toSize(), QSize(s - 1, s - 1));
    EXPECT_EQ(yellow.width(), qRound((s - 1) * view.devicePixelRatioF()));
    // A drawn yellow disc is yellow in its middle, the empty hole light.
    const QImage drawn = yellow.toImage();
    const QColor middle = drawn.pixelColor(drawn.width() / 2, drawn.height() / 2);
    EXPECT_GT(middle.red(), 150);
    EXPECT_GT(middle.green(), 100);
    EXPECT_LT(middle.blue(), 100);
    // The column buttons stay under their columns, the columns side by side.
    for (int c = 0; c < BoardView::kColumns; ++c) {
        const QRect button = view.ColumnButton(c)->geometry();
        const QRect column = view.Cell(c, 0)->geometry().translated(view.BoardPanel()->pos());
        EXPECT_LE(std::abs(button.center().x() - column.center().x()), 2) << c;
    }
    view.resize(first);
    EXPECT_EQ(view.CellSize(), BoardView::kCellSize);
    EXPECT_EQ(view.Cell(3, 5)->size(), QSize(BoardView::kCellSize - 1, BoardView::kCellSize - 1));
    EXPECT_EQ(Shown(3, 5), view.Pictures().yellow.cacheKey());
}

// With the focus the board is played by keys: the marker moves and stays on the board,
// and Return, Enter, Down and Space drop into its column; other keys go on to the window.
TEST_F(BoardViewTest, TheKeyboardMarkerMovesAndDrops) {
    QSignalSpy buttons(&view, &BoardView::columnButtonClicked);
    view.activateWindow();
    view.setFocus();
    EXPECT_EQ(view.MarkerColumn(), 3);
    const struct {
        Qt::Key key;
        int column;
        bool drops;
    } steps[] = {
        {Qt::Key_Left, 2, false},  {Qt::Key_Left, 1, false},  {Qt::Key_Left, 0, false},
        {Qt::Key_Left, 0, false},  {Qt::Key_Return, 0, true}, {Qt::Key_End, 6, false},
        {Qt::Key_Right, 6, false}, {Qt::Key_Down, 6, true},   {Qt::Key_Home, 0, false},
        {Qt::Key_Right, 1, false}, {Qt::Key_Enter, 1, true},  {Qt::Key_Space, 1, true},
        {Qt::Key_4, 1, false},
    };
    for (const auto& step : steps) {
        QTest::keyClick(&view, step.key);
        EXPECT_EQ(view.MarkerColumn(), step.column) << step.key;
        if (step.drops) {
            ASSERT_EQ(buttons.size(), 1) << step.key;
            EXPECT_EQ(buttons.takeFirst().at(0).toInt(), step.column);
        }
        EXPECT_TRUE(buttons.isEmpty()) << step.key;
    }
}

}  // namespace
}  // namespace trevalk::testing

namespace trevalk::testing {
namespace {

// Every accessible element under widget, depth first.
void CollectNames(QAccessibleInterface* node, std::map<QString, QAccessible::Role>& names) {
    if (node == nullptr) return;
    const QString name = node->text(QAccessible::Name);
    if (!name.isEmpty()) names[name] = node->role();
    for (int i = 0; i < node->childCount(); ++i) CollectNames(node->child(i), names);
}

// A screen reader finds every cell and column button by name in the accessibility tree,
// and the names follow the discs.
TEST_F(BoardViewTest, TheAccessibilityTreeNamesEveryCellAndButton) {
    view.SetAccessibleTexts({"Spalte %1, Reihe %2: %3", "leer", "gelb", "rot", "Spalte %1"});
    view.SetDisc(3, 5, BoardView::Disc::Yellow);
    view.SetDisc(3, 4, BoardView::Disc::Red);
    view.SetColumnMark(2, BoardView::ColumnMark::Rating, "+");
    std::map<QString, QAccessible::Role> names;
    CollectNames(QAccessible::queryAccessibleInterface(&view), names);
    int cells = 0;
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r)
            for (const char* content : {"leer", "gelb", "rot"})
                cells += static_cast<int>(
                    names.count(QString("Spalte %1, Reihe %2: %3").arg(c).arg(r).arg(content)));
    EXPECT_EQ(cells, 42);
    EXPECT_EQ(names.count("Spalte 4, Reihe 1: gelb"), 1u);
    EXPECT_EQ(names.count("Spalte 4, Reihe 2: rot"), 1u);
    EXPECT_EQ(names.count("Spalte 3 +"), 1u);
    for (const char* button : {"Spalte 1", "Spalte 2", "Spalte 4", "Spalte 7"})
        EXPECT_EQ(names[button], QAccessible::Button) << button;
    view.SetDisc(3, 4, BoardView::Disc::None);  // taken back
    EXPECT_EQ(view.Cell(3, 4)->accessibleName(), "Spalte 4, Reihe 2: leer");
}

}  // namespace
}  // namespace trevalk::testing
