// The board's look in the window: the last disc's mark, the line of four kept marked after
// the blink, discs falling into place while play goes on, and the board's options.
#include <QFile>
#include <QTest>

#include "app/widgets.h"
#include "app_test_support.h"

namespace trevalk::testing {
namespace {

using Mark = BoardView::CellMark;

class BoardLookTest : public WindowTest {
  protected:
    std::array<int, 2> LastDisc() const { return form->Board()->LastDisc(); }
    // The cells that carry mark, as "c,r" pairs in column order.
    std::vector<std::array<int, 2>> CellsMarked(Mark mark) const {
        std::vector<std::array<int, 2>> cells;
        for (int c = 0; c < BoardView::kColumns; ++c)
            for (int r = 0; r < BoardView::kRows; ++r)
                if (form->Board()->Mark(c, r) == mark) cells.push_back({c, r});
        return cells;
    }
    void EndBlink() {
        while (form->WinBlinkRunning()) form->timeWinTimer();
    }
    void Load(const QByteArray& contents) {
        const QString path = tempDir.path() + "/game.4gp";
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(contents);
        file.close();
        seam.openAnswers.push_back(path);
        ClickButton("btnLoad");
    }
};

using Cells = std::vector<std::array<int, 2>>;
constexpr std::array<int, 2> kNone = {-1, -1};

TEST_F(BoardLookTest, TheLastDiscIsMarkedThroughMovesTakeBacksNewGamesAndLoads) {
    PlayTwoPersons("445");
    EXPECT_EQ(LastDisc(), (std::array<int, 2>{4, 5}));
    Key('b');
    EXPECT_EQ(LastDisc(), (std::array<int, 2>{3, 4}));  // the second disc in column 4
    Key('b');
    Key('b');
    EXPECT_EQ(LastDisc(), kNone);
    PlayTwoPersons("71");
    ASSERT_TRUE(Trigger("miNew"));
    EXPECT_EQ(LastDisc(), kNone);

    Load("2123");
    EXPECT_EQ(LastDisc(), (std::array<int, 2>{2, 5}));
    Load("2");  // a game without moves
    EXPECT_EQ(MoveString(*form), "");
    EXPECT_EQ(LastDisc(), kNone);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(BoardLookTest, TheLineOfFourStaysMarkedAfterTheBlinkUntilTakeBackOrNewGame) {
    const Cells line = {{1, 5}, {2, 5}, {3, 5}, {4, 5}};
    PlayTwoPersons("2233445");  // yellow: 2, 3, 4, 5 on the bottom row
    ASSERT_TRUE(form->WinBlinkRunning());
    form->timeWinTimer();
    EXPECT_EQ(CellsMarked(Mark::Hidden), line);
    EndBlink();
    EXPECT_EQ(CellsMarked(Mark::WinLine), line);
    EXPECT_TRUE(CellsMarked(Mark::Hidden).empty());
    EXPECT_EQ(LastDisc(), (std::array<int, 2>{4, 5}));
    EXPECT_TRUE(AgreesWithReplay(*form));

    Key('b');
    EXPECT_TRUE(CellsMarked(Mark::WinLine).empty());
    EXPECT_EQ(LastDisc(), (std::array<int, 2>{3, 4}));
    Key('5');  // the same win again, then a new game
    EndBlink();
    EXPECT_EQ(CellsMarked(Mark::WinLine), line);
    ASSERT_TRUE(Trigger("miNew"));
    EXPECT_TRUE(CellsMarked(Mark::WinLine).empty());
    EXPECT_EQ(LastDisc(), kNone);
}

// A disc falls after every move, the person's and the computer's, while the board
// already holds the move; whatever comes during the fall ends it with the right board.
TEST_F(BoardLookTest, AFallInterruptedByAnyCommandLeavesTheRightBoard) {
    BoardView* board = form->Board();
    ASSERT_TRUE(board->FallingDiscs());  // on by default
    board->SetFallTime(60000);           // a fall lasts until something ends it
    ClickCell(3, 0);
    // The computer answered at once: its disc is the one still falling.
    ASSERT_EQ(form->GamePosition().moveCount, 2);
    EXPECT_TRUE(board->Falling());
    EXPECT_TRUE(AgreesWithReplay(*form));
    // Left alone, a fall ends by itself.
    board->SetFallTime(BoardView::kFallMs);
    PlayTwoPersons("1");
    ASSERT_TRUE(board->Falling());
    QTRY_VERIFY_WITH_TIMEOUT(!board->Falling(), 5000);
    EXPECT_TRUE(AgreesWithReplay(*form));

    const struct {
        const char* name;
        std::function<void()> command;
        const char* moves;
    } cases[] = {
        {"next move", [this] { Key('5'); }, "445"},
        {"take back", [this] { Key('b'); }, "4"},
        {"new game", [this] { Key('n'); }, ""},
        {"load", [this] { Load("2123"); }, "123"},
        {"falling discs off", [this] { Trigger("miFallingDiscs"); }, "44"},
    };
    for (const auto& c : cases) {
        MakeWindow();
        form->Board()->SetFallTime(60000);
        PlayTwoPersons("44");
        ASSERT_TRUE(form->Board()->Falling()) << c.name;
        c.command();
        EXPECT_EQ(MoveString(*form), c.moves) << c.name;
        EXPECT_TRUE(AgreesWithReplay(*form)) << c.name;
        // A new move falls in its turn; nothing else is left falling.
        EXPECT_EQ(form->Board()->Falling(), std::string(c.name) == "next move") << c.name;
        EXPECT_EQ(form->Board()->findChild<QWidget*>("fallLayer")->isVisible(),
                  form->Board()->Falling())
            << c.name;
    }
}

TEST_F(BoardLookTest, TheBoardOptionsAreSavedAndReadBack) {
    EXPECT_TRUE(form->Item("miFallingDiscs")->isChecked());
    EXPECT_FALSE(form->Item("miHighContrast")->isChecked());
    const qint64 plainRed = form->Board()->SideToMovePicture()->Picture().cacheKey();
    ASSERT_TRUE(Trigger("miFallingDiscs"));
    ASSERT_TRUE(Trigger("miHighContrast"));
    EXPECT_NE(form->Board()->SideToMovePicture()->Picture().cacheKey(), plainRed);
    PlayTwoPersons("4");
    EXPECT_FALSE(form->Board()->Falling());
    ASSERT_TRUE(Trigger("miSaveSettings"));

    MakeWindow();
    EXPECT_FALSE(form->Item("miFallingDiscs")->isChecked());
    EXPECT_TRUE(form->Item("miHighContrast")->isChecked());
    EXPECT_FALSE(form->Board()->FallingDiscs());
    EXPECT_TRUE(form->Board()->HighContrast());

    // The captions come from lang.cfg in the language chosen.
    EXPECT_EQ(form->Item("miHighContrast")->text(), "hoher &Kontrast");
    form->LoadLanguage("English");
    EXPECT_EQ(form->Item("miFallingDiscs")->text(), "&Falling discs");
    EXPECT_EQ(form->Item("miHighContrast")->text(), "High &contrast");
}

}  // namespace
}  // namespace trevalk::testing
