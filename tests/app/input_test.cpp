// Moves by click, column button and key, and the moves the window refuses.
#include <QAbstractButton>
#include <QCheckBox>
#include <QTimer>

#include "app_test_support.h"
#include "control/game.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

using InputTest = WindowTest;

TEST_F(InputTest, AClickOnAnySquareDropsIntoTheLowestEmptySquareOfItsColumn) {
    ASSERT_TRUE(Trigger("miSpSp"));
    // Column c gets c + 1 discs, each by a click on a different square of the column.
    for (int c = 0; c < 7; ++c) {
        for (int k = 0; k <= c && k < 6; ++k) {
            const int clickedRow = (c + 2 * k) % 6;
            const int before = form->GamePosition().moveCount;
            ClickCell(c, clickedRow);
            ASSERT_EQ(form->GamePosition().moveCount, before + 1) << "column " << c + 1;
            EXPECT_EQ(form->Game().moveList[before][0], static_cast<uint32_t>(c + 1));
            EXPECT_EQ(form->Game().moveList[before][1], static_cast<uint32_t>(6 - k));
        }
        if (form->Game().gameOver) break;
    }
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(InputTest, DigitKeysAndColumnButtonsMoveInTheirColumn) {
    ASSERT_TRUE(Trigger("miSpSp"));
    for (char key = '1'; key <= '7'; ++key) Key(key);
    EXPECT_EQ(MoveString(*form), "1234567");
    for (const char key : {'8', '9', '0', 'x'}) Key(key);
    EXPECT_EQ(MoveString(*form), "1234567");
    ClickColumnButton(6);
    ClickColumnButton(0);
    EXPECT_EQ(MoveString(*form), "123456771");
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(InputTest, AFullColumnRefusesClicksKeysAndButtons) {
    PlayTwoPersons("444444");
    const uint32_t lock = form->GamePosition().lockKey;
    ClickCell(3, 0);
    ClickCell(3, 5);
    Key('4');
    ClickColumnButton(3);
    EXPECT_EQ(MoveString(*form), "444444");
    EXPECT_EQ(form->GamePosition().lockKey, lock);
    EXPECT_TRUE(form->GamePosition().yellowToMove);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(InputTest, MovesDuringASearchAreRefused) {
    ASSERT_TRUE(Trigger("miBook"));  // book off: the computer has to search
    form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);
    auto ran = WhileThinking(
        [this] {
            ClickCell(0, 5);
            ClickColumnButton(1);
            Key('3');
            Key('b');
            ClickButton("btnBack");
            EXPECT_FALSE(Button("btnBack")->isEnabled());
            EXPECT_TRUE(Button("btnCancel")->isEnabled());
            EXPECT_FALSE(Button("btnNew")->isEnabled());
            EXPECT_FALSE(ItemEnabled("miSpRe"));
            EXPECT_TRUE(Button("btnForceMove")->isEnabled());
            Key('a');  // the cancel key
        },
        20000);
    ClickCell(3, 5);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(MoveString(*form), "4");
    EXPECT_TRUE(Button("btnBack")->isEnabled());
    EXPECT_FALSE(Button("btnCancel")->isEnabled());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(InputTest, NoMoveDuringTheWinBlinkOrAfterTheWin) {
    PlayTwoPersons("1213141");  // yellow wins in column 1
    ASSERT_TRUE(form->Game().gameOver);
    ASSERT_TRUE(form->WinBlinkRunning());
    form->timeWinTimer();  // the first tick disables the take-back
    Key('a');              // accepted while the line blinks: it only asks to cancel
    Key('5');
    ClickCell(4, 5);
    ClickColumnButton(4);
    EXPECT_EQ(MoveString(*form), "1213141");
    for (int tick = 1; tick < 8; ++tick) form->timeWinTimer();
    ASSERT_FALSE(form->WinBlinkRunning());
    Key('5');
    ClickCell(4, 5);
    EXPECT_EQ(MoveString(*form), "1213141");
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(InputTest, AStoppedComputerSeriesLeavesTheBoardToThePersons) {
    // The series runs until cancelled; then clicks and keys play, without a reply.
    auto ran = WhileThinking([this] { ClickButton("btnCancel"); });
    ASSERT_TRUE(Trigger("miReRe"));
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(form->Item("miSpSp")->isChecked());
    const std::string moves = MoveString(*form);
    ClickCell(0, 0);
    Key('2');
    ClickColumnButton(2);
    EXPECT_EQ(MoveString(*form), moves + "123");
    EXPECT_FALSE(form->ComputerThinking());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

}  // namespace
}  // namespace trevalk::testing
