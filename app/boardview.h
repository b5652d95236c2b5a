// The board of the main window: the framed board with its 42 cells, the seven column
// buttons below it and the side-to-move picture. It draws the discs it is given, the
// marks over them (the last disc, the line of four), a disc falling into place and, in
// high contrast, a symbol on every disc; it reports clicks on cells and column buttons and
// knows nothing of the game's rules. The board grows with the view (its cells stay square
// and are drawn anew at their size, so they stay sharp), and it can be played by keys:
// with the focus, Left and Right move a marker over the columns, showing the disc that
// would drop there, and Return, Enter, Down or Space drop it.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <array>

class QFrame;
class QLabel;
class QPushButton;
class QVariantAnimation;

namespace trevalk {

class BoardCell;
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
    // four in turns and leaves them marked as WinLine; every mark a cell can carry is
    // drawn in RefreshCell.
    enum class CellMark { None, Hidden, WinLine };

    static constexpr int kColumns = 7;
    static constexpr int kRows = 6;
    // The board panel's smallest size (cells of kCellSize); the column buttons sit one
    // pixel below it.
    static constexpr int kCellSize = 50;
    static constexpr int kBoardWidth = kColumns * kCellSize + 5;
    static constexpr int kBoardHeight = kRows * kCellSize + 5;
    // A disc dropped into the bottom row falls this long; one landing higher up falls
    // for a shorter time, as under gravity.
    static constexpr int kFallMs = 150;

    // sideToMove: the picture elsewhere in the window that shows whose move it is.
    BoardView(QWidget* parent, PictureLabel* sideToMove, int buttonHeight);
    ~BoardView() override;

    void SetPictures(const BoardPictures& pictures);
    const BoardPictures& Pictures() const { return pictures_; }

    // Empties every cell and takes every mark away, the last disc's too.
    void Clear();
    // Draws the 42 cells from the board of pos (columns and rows 1..7, 1..6) without
    // marks.
    void ShowPosition(const Position& pos);
    // Column c 0..6, row r 0..5 from the top. A fall under way ends first.
    void SetDisc(int c, int r, Disc disc);
    // SetDisc for a disc just played: with falling discs on (and the board on the
    // screen) a picture of it falls down the column to (c, r) for a moment. The cell
    // holds the disc at once; the fall only draws.
    void DropDisc(int c, int r, Disc disc);
    // Ends a fall under way: the disc is drawn in its cell.
    void FinishFall();
    bool Falling() const { return fallColumn_ >= 0; }
    void SetCellMark(int c, int r, CellMark mark);
    CellMark Mark(int c, int r) const { return marks_[Index(c, r)]; }
    // Takes every cell mark away (not the last disc's).
    void ClearCellMarks();
    // Marks the disc on (c, r) as the last one played; c < 0: no disc is marked.
    void SetLastDisc(int c, int r);
    // The marked cell as (column, row), (-1, -1) when none.
    std::array<int, 2> LastDisc() const { return lastDisc_; }
    void ShowSideToMove(bool yellow);
    void SetColumnButtonHeight(int height);
    // The width and height of a cell with its gap (kCellSize at the smallest).
    int CellSize() const { return cellSize_; }

    // The keyboard's marker: the column (0..6) that Return drops a disc into.
    int MarkerColumn() const { return markerColumn_; }
    void SetMarkerColumn(int c);

    // A small mark on a column button: the rating of the column (its verdict "+", "=",
    // "-" or its exact score) or the column a hint recommends. The marks belong to one
    // position: any disc that comes or goes takes them all away.
    enum class ColumnMark { None, Rating, Best };
    void SetColumnMark(int c, ColumnMark kind, const QString& text);
    void ClearColumnMarks();
    ColumnMark ColumnMarkKind(int c) const { return columnMarks_[static_cast<size_t>(c)]; }
    QString ColumnMarkText(int c) const;
    void SetCursorShape(Qt::CursorShape shape);

    // The board's options; the window sets them from its settings file.
    void SetFallingDiscs(bool on);
    bool FallingDiscs() const { return fallingDiscs_; }
    // The time of a fall into the bottom row, kFallMs unless changed (the tests stretch
    // it to interrupt a fall at leisure).
    void SetFallTime(int milliseconds) { fallMs_ = milliseconds; }
    // Draws a symbol on every disc (a cross on red, a ring on yellow) and on the
    // side-to-move picture, so that the colours need not be told apart.
    void SetHighContrast(bool on);
    bool HighContrast() const { return highContrast_; }

    // The texts a screen reader says for the board, in the program's language: cell
    // "Spalte %1, Reihe %2: %3" (column 1..7, row 1..6 from the bottom, the cell's
    // content), the contents, and the column button "Spalte %1" (its mark follows). The
    // names follow every disc that comes or goes; a disc played is announced.
    struct AccessibleTexts {
        QString cell = "%1, %2: %3";
        QString empty, yellow, red;
        QString column = "%1";
    };
    void SetAccessibleTexts(const AccessibleTexts& texts);

    // For the tests: the widgets as drawn. A cell's Picture() is the shared picture of
    // its disc; the marks, the symbols and a fall are drawn over it.
    PictureLabel* Cell(int c, int r) const;
    QPushButton* ColumnButton(int c) const { return columnButtons_[static_cast<size_t>(c)]; }
    PictureLabel* SideToMovePicture() const { return sideToMove_; }
    QFrame* BoardPanel() const { return board_; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

  signals:
    void cellClicked(int column, int row);
    void columnButtonClicked(int column);

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    static size_t Index(int c, int r) { return static_cast<size_t>(c * kRows + r); }
    void RefreshCell(int c, int r);
    void PaintFall(QWidget* layer);
    void PaintMarker(QWidget* layer);
    // Places the board, its cells, layers and column buttons for cells of cellSize_.
    void LayOut();
    // The pictures in use: those given, or drawn anew for cells of another size.
    void MakeSizedPictures();
    // The row (0..5 from the top) a disc dropped into column c would land on, -1 if full.
    int LandingRow(int c) const;
    // The side-to-move pictures with their high-contrast symbols, drawn once per set
    // of pictures.
    void MakeSymbolPictures();

    QFrame* board_;
    PictureLabel* sideToMove_;
    bool sideToMoveYellow_ = false;
    BoardPictures givenPictures_;  // as the window loaded them, for cells of kCellSize
    BoardPictures pictures_;       // for cells of cellSize_
    int cellSize_ = kCellSize;
    int buttonHeight_ = 20;
    int markerColumn_ = 3;
    QWidget* markerLayer_;
    QPixmap symbolSmallRed_, symbolSmallYellow_;
    std::array<BoardCell*, kColumns * kRows> cells_{};
    std::array<Disc, kColumns * kRows> discs_{};
    std::array<CellMark, kColumns * kRows> marks_{};
    std::array<QPushButton*, kColumns> columnButtons_{};
    AccessibleTexts accessibleTexts_;
    // Sets the accessible name of cell (c, r) and of column button c from the texts.
    void NameCell(int c, int r);
    void NameColumnButton(int c);
    std::array<int, 2> lastDisc_{-1, -1};
    // Both off until the window sets them from its settings.
    bool fallingDiscs_ = false;
    bool highContrast_ = false;
    int fallMs_ = kFallMs;

    // The disc falling into (fallColumn_, fallRow_), drawn on a layer over the cells;
    // its cell shows empty meanwhile.
    QWidget* fallLayer_;
    QVariantAnimation* fall_;
    int fallColumn_ = -1;
    int fallRow_ = -1;
    Disc fallDisc_ = Disc::None;
    std::array<QLabel*, kColumns> columnBadges_{};
    std::array<ColumnMark, kColumns> columnMarks_{};
};

}  // namespace trevalk
