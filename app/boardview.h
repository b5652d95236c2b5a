// The board of the main window: the framed board with its 42 cells, the seven column
// buttons below it and the side-to-move picture. It draws the discs it is given and
// reports clicks on cells and column buttons; it knows nothing of the game's rules.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPushButton;

namespace trevalk {

class PictureLabel;
struct Position;

// The pictures the board draws with, at the screen's pixel ratio.
struct BoardPictures {
    QPixmap red, yellow, empty;
    QPixmap smallRed, smallYellow;  // the side-to-move picture, transparent background
};

class BoardView : public QWidget {
    Q_OBJECT
public:
    enum class Disc { None, Red, Yellow };
    // What is drawn over a cell's disc. The win blink hides the discs of the line of
    // four in turns; every mark a cell can carry is drawn in RefreshCell.
    enum class CellMark { None, Hidden };

    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    // The board panel's size; the column buttons sit one pixel below it.
    static constexpr int kBoardWidth = 355;
    static constexpr int kBoardHeight = 305;

    // sideToMove: the picture elsewhere in the window that shows whose move it is.
    BoardView(QWidget* parent, PictureLabel* sideToMove, int buttonHeight);

    void SetPictures(const BoardPictures& pictures);
    const BoardPictures& Pictures() const { return pictures_; }

    // Empties every cell and takes every mark away.
    void Clear();
    // Draws the 42 cells from the board of pos (columns and rows 1..7, 1..6).
    void ShowPosition(const Position& pos);
    // Column c 0..6, row r 0..5 from the top.
    void SetDisc(int c, int r, Disc disc);
    void SetCellMark(int c, int r, CellMark mark);
    void ShowSideToMove(bool yellow);
    void SetColumnButtonHeight(int height);

    // A small mark on a column button: the rating of the column (its verdict "+", "=",
    // "-" or its exact score) or the column a hint recommends. The marks belong to one
    // position: any disc that comes or goes takes them all away.
    enum class ColumnMark { None, Rating, Best };
    void SetColumnMark(int c, ColumnMark kind, const QString& text);
    void ClearColumnMarks();
    ColumnMark ColumnMarkKind(int c) const { return columnMarks_[static_cast<size_t>(c)]; }
    QString ColumnMarkText(int c) const;
    void SetCursorShape(Qt::CursorShape shape);

    // For the tests: the widgets as drawn.
    PictureLabel* Cell(int c, int r) const { return cells_[Index(c, r)]; }
    QPushButton* ColumnButton(int c) const { return columnButtons_[static_cast<size_t>(c)]; }
    PictureLabel* SideToMovePicture() const { return sideToMove_; }
    QFrame* BoardPanel() const { return board_; }

signals:
    void cellClicked(int column, int row);
    void columnButtonClicked(int column);

private:
    static size_t Index(int c, int r) { return static_cast<size_t>(c * kRows + r); }
    void RefreshCell(int c, int r);

    QFrame* board_;
    PictureLabel* sideToMove_;
    BoardPictures pictures_;
    std::array<PictureLabel*, kColumns * kRows> cells_{};
    std::array<Disc, kColumns * kRows> discs_{};
    std::array<CellMark, kColumns * kRows> marks_{};
    std::array<QPushButton*, kColumns> columnButtons_{};
    std::array<QLabel*, kColumns> columnBadges_{};
    std::array<ColumnMark, kColumns> columnMarks_{};
};

}  // namespace trevalk
