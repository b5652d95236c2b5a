// The player's aids of the window: the strength menu, redo, the move string on the
// clipboard, the hint and the rating shown after every move.
#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <set>

#include "app_test_support.h"
#include "control/game.h"
#include "settings/settingsfile.h"

namespace trevalk::testing {
namespace {

// A drawn game: 42 moves and no line of four; its first 30 moves leave a position the
// analysis rates at once.
constexpr const char* kDrawnGame = "746336637473574166457736351524215222121451";
const std::string kLateMoves = std::string(kDrawnGame).substr(0, 30);

class PlayAidsTest : public WindowTest {
  protected:
    void CtrlKey(QWidget* widget, Qt::Key key) {
        QTest::keyClick(widget, key, Qt::ControlModifier);
    }
    QWidget* KeyField() const { return form->findChild<QLineEdit*>("edtFocus"); }
    BoardView::ColumnMark Mark(int c) const { return form->Board()->ColumnMarkKind(c); }
    bool AnyMark() const {
        for (int c = 0; c < BoardView::kColumns; ++c)
            if (Mark(c) != BoardView::ColumnMark::None) return true;
        return false;
    }
    // Lets the window's timers run until the computations have ended.
    bool WaitUntilIdle(int ms = 20000) {
        return QTest::qWaitFor(
            [&] {
                return !form->ComputerThinking() && !form->WinBlinkRunning() &&
                       !form->findChild<QTimer*>("ratingTimer")->isActive();
            },
            ms);
    }
};

TEST_F(PlayAidsTest, TheStrengthReachesTheComputersMoveAndTheSettingsFile) {
    EXPECT_TRUE(form->Item("miLevel6")->isChecked());
    EXPECT_EQ(form->Item("miLevel1")->text(), QString::fromUtf8("Anfänger"));
    ASSERT_TRUE(Trigger("miReSp"));  // the computer opens every new game
    const auto openings = [&](int games) {
        std::set<uint32_t> columns;
        for (int i = 0; i < games; ++i) {
            EXPECT_TRUE(Trigger("miNew"));
            EXPECT_EQ(form->GamePosition().moveCount, 1);
            columns.insert(form->Game().moveList[0][0]);
        }
        return columns;
    };
    // Full strength opens in the centre; the beginner picks at random.
    EXPECT_EQ(openings(3), std::set<uint32_t>{4});
    ASSERT_TRUE(Trigger("miLevel1"));
    EXPECT_EQ(form->Level(), 1);
    EXPECT_GT(openings(12).size(), 1u);

    ASSERT_TRUE(Trigger("miSaveSettings"));
    EXPECT_EQ(ReadSettings(form->SettingsFile().toStdString()).level, 1);
    MakeWindow();
    EXPECT_EQ(form->Level(), 1);
    EXPECT_TRUE(form->Item("miLevel1")->isChecked());
    // A number that is no level is the full strength.
    StoredSettings stored = ReadSettings(form->SettingsFile().toStdString());
    stored.level = 99;
    form.reset();
    ASSERT_EQ(WriteSettings((tempDir.path() + "/Trevalk.INI").toStdString(), stored),
              FileStatus::Ok);
    MakeWindow();
    EXPECT_EQ(form->Level(), 6);
    EXPECT_TRUE(form->Item("miLevel6")->isChecked());
}

TEST_F(PlayAidsTest, TakeBackAndRedoStepThroughTheGameWithoutTheComputer) {
    struct Case {
        const char* name;
        std::function<void()> back, redo;
    };
    const Case cases[] = {
        {"keys b and v", [&] { Key('b'); }, [&] { Key('v'); }},
        {"Ctrl+Z and Ctrl+Y", [&] { CtrlKey(KeyField(), Qt::Key_Z); },
         [&] { CtrlKey(KeyField(), Qt::Key_Y); }},
        {"menu", [&] { Trigger("miBack"); }, [&] { Trigger("miRedo"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(Trigger("miNew"));
        PlayTwoPersons("4453");
        EXPECT_FALSE(ItemEnabled("miRedo"));
        // The computer is not asked to move by either, in any mode but its own series.
        // Against the computer one take-back is a whole round.
        ASSERT_TRUE(Trigger("miSpRe"));
        c.back();
        EXPECT_EQ(MoveString(*form), "44");
        EXPECT_TRUE(ItemEnabled("miRedo"));
        c.redo();
        EXPECT_EQ(MoveString(*form), "445");
        c.redo();
        EXPECT_EQ(MoveString(*form), "4453");
        EXPECT_FALSE(ItemEnabled("miRedo"));
        c.redo();  // nothing left to redo
        EXPECT_EQ(MoveString(*form), "4453");
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
    // A different move replaces the taken-back ones.
    Key('b');
    PlayTwoPersons("1");
    EXPECT_FALSE(ItemEnabled("miRedo"));
    Key('v');
    EXPECT_EQ(MoveString(*form), "441");
}

TEST_F(PlayAidsTest, ALoadedGameIsSteppedThroughAndARedoneWinEndsTheGameAgain) {
    const QString path = tempDir.path() + "/game.4gp";
    PlayTwoPersons("1213141");
    ASSERT_TRUE(WaitUntilIdle());
    seam.saveAnswers.push_back(path);
    ASSERT_TRUE(Trigger("miSavePos"));
    ASSERT_TRUE(Trigger("miNew"));
    seam.openAnswers.push_back(path);
    ASSERT_TRUE(Trigger("miLoadPos"));
    ASSERT_TRUE(WaitUntilIdle());
    ASSERT_TRUE(form->Game().gameOver);
    for (int i = 0; i < 7; ++i) Key('b');
    EXPECT_EQ(MoveString(*form), "");
    for (int i = 0; i < 6; ++i) Key('v');
    EXPECT_EQ(MoveString(*form), "121314");
    EXPECT_FALSE(form->Game().gameOver);
    Key('v');
    EXPECT_EQ(MoveString(*form), "1213141");
    EXPECT_TRUE(form->Game().gameOver);
    EXPECT_TRUE(form->WinBlinkRunning());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(PlayAidsTest, CtrlCAndCtrlVCarryTheMoveStringOnTheClipboard) {
    QClipboard* clipboard = QApplication::clipboard();
    PlayTwoPersons("4453");
    CtrlKey(KeyField(), Qt::Key_C);
    EXPECT_EQ(clipboard->text(), "4453");
    EXPECT_EQ(Status(), "Zugfolge kopiert: 4453");

    clipboard->setText(" 33442\n");
    CtrlKey(KeyField(), Qt::Key_V);
    EXPECT_EQ(MoveString(*form), "33442");
    EXPECT_TRUE(AgreesWithReplay(*form));
    EXPECT_TRUE(seam.messages.empty());
    Key('b');
    Key('v');  // the set-up moves are the game's record
    EXPECT_EQ(MoveString(*form), "33442");

    // A Ctrl+C in a time field copies the field's text.
    auto* seconds = form->findChild<QLineEdit*>("edtSec");
    seconds->setFocus();
    seconds->selectAll();
    CtrlKey(seconds, Qt::Key_C);
    EXPECT_EQ(clipboard->text(), seconds->text());
}

TEST_F(PlayAidsTest, AStringThatIsNoGameIsReportedAndChangesNothing) {
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"44 53", "Zug 3 ist keine Spalte 1 bis 7."},
        {"1111111", "Zug 7 setzt einen Stein in eine volle Spalte."},
        {"12121213", "Das Spiel ist vor Zug 8 schon zu Ende."},
    };
    PlayTwoPersons("4453");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        seam.messages.clear();
        QApplication::clipboard()->setText(c.text);
        ASSERT_TRUE(Trigger("miPasteMoves"));
        ASSERT_EQ(seam.messages.size(), 1u);
        EXPECT_EQ(seam.messages[0].title, "Zugfolge");
        EXPECT_EQ(seam.messages[0].text, QString::fromUtf8(c.message));
        EXPECT_EQ(MoveString(*form), "4453");
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
}

// Whatever is copied pastes back as it was: the empty board, a won and a full game.
TEST_F(PlayAidsTest, CopiedGamesPasteBack) {
    const struct {
        const char* moves;
        bool over;
        const char* status;
    } cases[] = {
        {"", false, "Zugfolge eingefügt: "},
        {"1212121", true, "Zugfolge eingefügt: 1212121 - Gelb hat gewonnen."},
        {kDrawnGame, true, "- Unentschieden."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves);
        ASSERT_TRUE(Trigger("miNew"));
        PlayTwoPersons(c.moves);
        ASSERT_TRUE(Trigger("miCopyMoves"));
        ASSERT_EQ(QApplication::clipboard()->text(), c.moves);
        ASSERT_TRUE(Trigger("miNew"));
        PlayTwoPersons("35");
        seam.messages.clear();
        ASSERT_TRUE(Trigger("miPasteMoves"));
        EXPECT_TRUE(seam.messages.empty());
        EXPECT_EQ(MoveString(*form), c.moves);
        EXPECT_EQ(form->Game().gameOver || form->GamePosition().moveCount == 42, c.over);
        EXPECT_TRUE(Status().contains(QString::fromUtf8(c.status))) << Status().toStdString();
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
}

TEST_F(PlayAidsTest, TheHintMarksTheBestColumnUntilTheNextMove) {
    // Yellow wins at once in column 1; every other column lets red complete 2-3-4-5.
    // Without exact scores any won column is the best.
    PlayTwoPersons("121314");
    Key('h');
    int best = -1;
    for (int c = 0; c < 7; ++c) {
        if (Mark(c) == BoardView::ColumnMark::None) continue;
        EXPECT_EQ(best, -1) << "a second mark in column " << c + 1;
        best = c;
    }
    ASSERT_GE(best, 0);
    EXPECT_EQ(Mark(best), BoardView::ColumnMark::Best);
    EXPECT_EQ(form->Board()->ColumnMarkText(best), "+");
    EXPECT_EQ(Status(), QString("Tipp: Spalte %1").arg(best + 1));

    ASSERT_TRUE(Trigger("miExact"));
    ASSERT_TRUE(Trigger("miHint"));
    EXPECT_EQ(Mark(0), BoardView::ColumnMark::Best);
    EXPECT_EQ(form->Board()->ColumnMarkText(0), "+1");  // with the next disc

    Key('2');
    EXPECT_FALSE(AnyMark());
}

TEST_F(PlayAidsTest, TheRatingAfterEveryMoveShowsOnAPersonsTurn) {
    PlayTwoPersons(kLateMoves);
    ASSERT_TRUE(Trigger("miAlwaysRate"));
    ASSERT_TRUE(WaitUntilIdle());
    int marked = 0;
    for (int c = 0; c < 7; ++c) marked += Mark(c) == BoardView::ColumnMark::Rating;
    EXPECT_GT(marked, 0);
    // After the computer's reply it is the person's turn again: a new rating.
    ASSERT_TRUE(Trigger("miSpRe"));
    const int before = form->GamePosition().moveCount;
    int column = 0;  // a column that does not lose
    while (column < 6 && form->Board()->ColumnMarkText(column) != "+" &&
           form->Board()->ColumnMarkText(column) != "=")
        ++column;
    // The marks go with the disc, before the computer has answered.
    QTest::mouseClick(form->Board()->ColumnButton(column), Qt::LeftButton);
    EXPECT_FALSE(AnyMark());
    ASSERT_TRUE(WaitUntilIdle());
    EXPECT_EQ(form->GamePosition().moveCount, before + 2) << MoveString(*form);
    EXPECT_FALSE(form->Game().gameOver);
    EXPECT_TRUE(AnyMark()) << Status().toStdString();
    ASSERT_TRUE(Trigger("miSaveSettings"));
    EXPECT_TRUE(ReadSettings(form->SettingsFile().toStdString()).alwaysRate);
}

TEST_F(PlayAidsTest, AMoveStopsTheRatingAndIsPlayed) {
    // The exact rating of the opening takes long; the move made during it ends it.
    ASSERT_TRUE(Trigger("miExact"));
    PlayTwoPersons("4");
    const auto ran = WhileThinking([&] {
        EXPECT_TRUE(form->AutoRatingRunning());
        Key('1');
        EXPECT_TRUE(Trigger("miAlwaysRate"));  // and no rating of the next position
    });
    ASSERT_TRUE(Trigger("miAlwaysRate"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *ran; }, 20000));
    ASSERT_TRUE(WaitUntilIdle(5000));
    EXPECT_FALSE(form->AutoRatingRunning());
    EXPECT_EQ(MoveString(*form), "41");
    EXPECT_FALSE(form->Item("miAlwaysRate")->isChecked());
    EXPECT_FALSE(AnyMark());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

}  // namespace
}  // namespace trevalk::testing
