// The game flow: the computer's replies, the end of a game, the win blink, take-back,
// new game, the player modes, move now and cancel, and the engine commands.
#include <QAbstractButton>
#include <QCheckBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>

#include "app/widgets.h"
#include "app_test_support.h"
#include "control/game.h"
#include "engine/hashtable.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

// A drawn game: 42 moves and no line of four.
constexpr const char* kDrawnGame = "746336637473574166457736351524215222121451";

class GameFlowTest : public WindowTest {
  protected:
    QString LastLogLine() const {
        const QString log = form->findChild<QPlainTextEdit*>("mmoLog")->toPlainText();
        return log.split('\n').last();
    }
    // A midgame position without threats, searched without the book and without a time
    // limit: only the user's command ends the computer's search.
    void PrepareEndlessSearch() {
        ASSERT_TRUE(Trigger("miBook"));
        form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);
        PlayTwoPersons("4453");
        ASSERT_TRUE(Trigger("miSpRe"));
    }
};

TEST_F(GameFlowTest, APersonsMoveIsAnsweredByTheComputer) {
    ClickCell(3, 0);
    ASSERT_EQ(form->GamePosition().moveCount, 2);
    EXPECT_EQ(form->Game().moveList[0][0], 4u);
    EXPECT_TRUE(Status().startsWith("Mein Zug: "));
    EXPECT_TRUE(Status().endsWith(QString::number(form->Game().moveList[1][0])));
    EXPECT_TRUE(Button("btnBack")->isEnabled());
    EXPECT_FALSE(Button("btnCancel")->isEnabled());
    EXPECT_EQ(form->findChild<QWidget*>("pnlBoard")->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, TheComputerTakesAnImmediateWinAndDoesNotAnswerAWinningMove) {
    // Yellow (the person) has three in column 1; red to move would block, so let the
    // computer play yellow: take back to yellow to move with three in a row.
    PlayTwoPersons("121314");
    ASSERT_TRUE(Trigger("miSpRe"));
    ASSERT_TRUE(Trigger("miZiehen"));  // the computer plays for yellow and wins
    EXPECT_EQ(MoveString(*form), "1213141");
    EXPECT_TRUE(form->Game().gameOver);
    EXPECT_EQ(Status(), "Sie haben gewonnen!");  // the person's colour won
    EXPECT_EQ(LastLogLine(), "1213141+");

    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("121314");
    ASSERT_TRUE(Trigger("miSpRe"));
    ClickCell(0, 0);  // the person's winning move: no reply
    EXPECT_EQ(MoveString(*form), "1213141");
    EXPECT_TRUE(form->WinBlinkRunning());
    // Nor does "move now" make the computer play on, during the blink or after it.
    for (const bool blinking : {true, false}) {
        while (!blinking && form->WinBlinkRunning()) form->timeWinTimer();
        ASSERT_TRUE(Trigger("miZiehen"));
        EXPECT_EQ(MoveString(*form), "1213141") << "blinking " << blinking;
        EXPECT_FALSE(Status().startsWith("Mein Zug")) << "blinking " << blinking;
    }
}

TEST_F(GameFlowTest, EndsOfGameAreAnnouncedAndLogged) {
    struct Case {
        const char* moves;
        const char* status;
        const char* logLine;
    };
    const Case cases[] = {
        {"1213141", "Gelb hat gewonnen.", "1213141+"},
        {"71213141", "Rot hat gewonnen.", "71213141-"},
        {kDrawnGame, "Unentschieden.", "746336637473574166457736351524215222121451="},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves);
        ASSERT_TRUE(Trigger("miNew"));
        PlayTwoPersons(c.moves);
        EXPECT_EQ(MoveString(*form), c.moves);
        EXPECT_EQ(Status(), c.status);
        EXPECT_EQ(LastLogLine(), c.logLine);
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
}

// Against the computer the end is said from the person's side and counted in the results
// table at the level played, for the person's colour; with two persons nothing is counted.
TEST_F(GameFlowTest, TheEndAgainstTheComputerIsThePersonsAndIsCounted) {
    PlayTwoPersons("121314");
    ASSERT_TRUE(Trigger("miSpRe"));
    ClickCell(0, 0);  // the person (yellow) completes four
    EXPECT_EQ(Status(), "Sie haben gewonnen!");
    EXPECT_EQ(form->Tally().Counts(form->Level(), true), (ResultCounts{1, 0, 0}));

    ASSERT_TRUE(Trigger("miSpSp"));
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("121314");
    ASSERT_TRUE(Trigger("miReSp"));  // the computer has yellow and wins at once
    EXPECT_EQ(MoveString(*form), "1213141");
    EXPECT_EQ(form->Tally().Counts(form->Level(), false), (ResultCounts{0, 0, 1}));

    ASSERT_TRUE(Trigger("miSpSp"));
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("1213141");
    EXPECT_EQ(form->Tally().Counts(form->Level(), true), (ResultCounts{1, 0, 0}));
    EXPECT_EQ(form->Tally().Counts(form->Level(), false), (ResultCounts{0, 0, 1}));
}

TEST_F(GameFlowTest, TheWinBlinkRunsEightTicksAndEndsVisible) {
    PlayTwoPersons("2233445");  // yellow: 2, 3, 4, 5 on the bottom row
    ASSERT_TRUE(form->WinBlinkRunning());
    EXPECT_EQ(form->findChild<QWidget*>("pnlBoard")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(Label("pnlZug2")->text(), " ");
    const int line[4] = {1, 2, 3, 4};  // columns of the line, bottom row
    for (int tick = 1; tick <= 8; ++tick) {
        form->timeWinTimer();
        const BoardPictures& pictures = form->Board()->Pictures();
        const QPixmap& shown = tick % 2 == 1 ? pictures.empty : pictures.yellow;
        for (const int c : line)
            EXPECT_EQ(form->Board()->Cell(c, 5)->Picture().cacheKey(), shown.cacheKey())
                << "tick " << tick;
        EXPECT_EQ(form->WinBlinkRunning(), tick < 8) << "tick " << tick;
        EXPECT_EQ(Button("btnBack")->isEnabled(), tick == 8) << "tick " << tick;
    }
    EXPECT_TRUE(form->Item("miBack")->isEnabled());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, ANewGameDuringTheBlinkStopsItAndLeavesTakeBackUsable) {
    PlayTwoPersons("2233445");
    form->timeWinTimer();  // the line is hidden now
    ASSERT_TRUE(Trigger("miNew"));
    EXPECT_FALSE(form->WinBlinkRunning());
    EXPECT_TRUE(form->Item("miBack")->isEnabled());
    EXPECT_TRUE(Button("btnBack")->isEnabled());
    EXPECT_EQ(Status(), "Neues Spiel");
    PlayTwoPersons("45");
    Key('b');
    EXPECT_EQ(MoveString(*form), "4");
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, TakeBackRules) {
    // Nothing to take back on an empty board.
    Key('b');
    EXPECT_EQ(form->GamePosition().moveCount, 0);

    // During the win blink nothing is taken back; once it has ended the key, the button
    // and the menu item each take back a move, the first of them the winning one, and
    // the game is open again.
    PlayTwoPersons("1213141");
    Key('b');
    form->miBackClick();  // also the handler itself refuses while the line blinks
    EXPECT_EQ(MoveString(*form), "1213141");
    for (int tick = 0; tick < 8; ++tick) form->timeWinTimer();
    ASSERT_TRUE(Button("btnBack")->isEnabled());
    Key('b');
    EXPECT_EQ(MoveString(*form), "121314");
    EXPECT_FALSE(form->Game().gameOver);
    EXPECT_FALSE(form->WinBlinkRunning());
    EXPECT_EQ(form->Board()->Cell(0, 2)->Picture().cacheKey(),
              form->Board()->Pictures().empty.cacheKey());
    EXPECT_EQ(Status(), QString::fromUtf8("Zug zurückgenommen"));
    EXPECT_TRUE(AgreesWithReplay(*form));
    ClickButton("btnBack");
    ASSERT_TRUE(Trigger("miBack"));
    EXPECT_EQ(MoveString(*form), "1213");
    PlayTwoPersons("56");  // play goes on in the reopened game
    EXPECT_EQ(MoveString(*form), "121356");
    EXPECT_TRUE(AgreesWithReplay(*form));
    // Against the computer its winning move comes off the same way.
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("1213141");
    for (int tick = 0; tick < 8; ++tick) form->timeWinTimer();
    ASSERT_TRUE(Trigger("miSpRe"));
    Key('b');
    EXPECT_EQ(MoveString(*form), "121314");
    EXPECT_FALSE(form->Game().gameOver);
    ASSERT_TRUE(Trigger("miSpSp"));

    // After a drawn full board the 42nd disc comes off.
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons(kDrawnGame);
    ASSERT_TRUE(Trigger("miBack"));
    EXPECT_EQ(MoveString(*form), std::string(kDrawnGame).substr(0, 41));
    EXPECT_EQ(Status(), QString::fromUtf8("Zug zurückgenommen"));
    EXPECT_TRUE(AgreesWithReplay(*form));

    // Against the computer one take-back returns a whole round: the person keeps their
    // colour, and the keys are those before the person's move.
    ASSERT_TRUE(Trigger("miNew"));
    ASSERT_TRUE(Trigger("miSpRe"));
    const uint32_t lock = form->GamePosition().lockKey, index = form->GamePosition().indexKey,
                   mirror = form->GamePosition().mirrorKey;
    ClickCell(2, 0);
    ASSERT_EQ(form->GamePosition().moveCount, 2);
    Key('b');
    EXPECT_TRUE(form->GamePosition().yellowToMove);
    EXPECT_EQ(form->GamePosition().moveCount, 0);
    EXPECT_EQ(form->GamePosition().lockKey, lock);
    EXPECT_EQ(form->GamePosition().indexKey, index);
    EXPECT_EQ(form->GamePosition().mirrorKey, mirror);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

// Take back against the computer returns to the person's move, whichever colour the
// person has; with two persons it takes back one move.
TEST_F(GameFlowTest, TakeBackAgainstTheComputerTakesBackARound) {
    ASSERT_TRUE(Trigger("miSpRe"));
    Key('4');
    Key('3');
    ASSERT_EQ(form->GamePosition().moveCount, 4);
    ClickButton("btnBack");
    EXPECT_EQ(form->GamePosition().moveCount, 2);
    EXPECT_TRUE(form->GamePosition().yellowToMove);
    EXPECT_EQ(MoveString(*form).substr(0, 1), "4");
    EXPECT_TRUE(AgreesWithReplay(*form));
    // The person plays red: the computer's opening stays, the person's move and the reply
    // go.
    ASSERT_TRUE(Trigger("miNew"));
    ASSERT_TRUE(Trigger("miReSp"));
    ASSERT_EQ(form->GamePosition().moveCount, 1);
    ASSERT_TRUE(Trigger("miBack"));  // only the computer's move: nothing of the person's
    EXPECT_EQ(form->GamePosition().moveCount, 1);
    Key('1');
    ASSERT_EQ(form->GamePosition().moveCount, 3);
    Key('b');
    EXPECT_EQ(form->GamePosition().moveCount, 1);
    EXPECT_FALSE(form->GamePosition().yellowToMove);
    EXPECT_TRUE(AgreesWithReplay(*form));
    // Two persons: one move.
    ASSERT_TRUE(Trigger("miSpSp"));
    PlayTwoPersons("55");
    Key('b');
    EXPECT_EQ(form->GamePosition().moveCount, 2);
}

TEST_F(GameFlowTest, CancelDuringASearchPlaysNothing) {
    PrepareEndlessSearch();
    auto ran = WhileThinking([this] { ClickButton("btnCancel"); }, 100);
    ClickCell(0, 5);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(MoveString(*form), "44531");
    EXPECT_FALSE(form->GamePosition().yellowToMove);
    EXPECT_EQ(Status(), "Zug abgebrochen");
    EXPECT_TRUE(Button("btnNew")->isEnabled());
    EXPECT_FALSE(Button("btnCancel")->isEnabled());
    EXPECT_EQ(form->findChild<QWidget*>("pnlBoard")->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, MoveNowDuringASearchPlaysTheBestMoveSoFar) {
    // The button and the key z alike.
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "key z" : "button");
        ASSERT_TRUE(Trigger("miNew"));
        ASSERT_TRUE(Trigger("miSpSp"));
        form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);
        if (form->session().Book()) {
            ASSERT_TRUE(Trigger("miBook"));
        }
        PlayTwoPersons("4453");
        ASSERT_TRUE(Trigger("miSpRe"));
        auto ran = WhileThinking(
            [this, byKey] {
                if (byKey)
                    Key('z');
                else
                    ClickButton("btnZieh");
            },
            100);
        ClickCell(0, 5);
        EXPECT_TRUE(*ran);
        EXPECT_EQ(form->GamePosition().moveCount, 6);
        EXPECT_TRUE(Status().startsWith("Mein Zug: "));
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
}

TEST_F(GameFlowTest, ANewGameByKeyDuringASearchFollowsWhenTheSearchHasReturned) {
    PrepareEndlessSearch();
    bool pendingInside = false;
    auto ran = WhileThinking(
        [this, &pendingInside] {
            Key('n');
            // Still inside the search: the board is left to it for now.
            pendingInside = form->NewGamePending() && form->ComputerThinking();
        },
        100);
    ClickCell(0, 5);
    EXPECT_TRUE(*ran);
    EXPECT_TRUE(pendingInside);
    EXPECT_FALSE(form->NewGamePending());
    EXPECT_EQ(form->GamePosition().moveCount, 0);
    EXPECT_EQ(Status(), "Neues Spiel");
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, TheTwoPersonsButtonStopsASearchAndChoosesTheMode) {
    PrepareEndlessSearch();
    auto ran = WhileThinking([this] { ClickButton("btnSpSp"); }, 100);
    ClickCell(0, 5);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(MoveString(*form), "44531");
    EXPECT_TRUE(form->Item("miSpSp")->isChecked());
    EXPECT_EQ(Status(), "Zwei-Spieler-Modus");
    EXPECT_FALSE(Button("btnSpSp")->isEnabled());
    ClickCell(0, 5);  // now the other person moves
    EXPECT_EQ(MoveString(*form), "445311");
}

TEST_F(GameFlowTest, MoveNowLeavesTheTwoPersonsModeAndLetsTheComputerPlay) {
    PlayTwoPersons("44");
    ClickButton("btnForceMove");
    EXPECT_TRUE(form->Item("miSpRe")->isChecked());
    EXPECT_EQ(form->GamePosition().moveCount, 3);
    EXPECT_TRUE(Button("btnSpSp")->isEnabled());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, ComputerFirstMovesAtOnceAndAfterEveryNewGame) {
    ASSERT_TRUE(Trigger("miReSp"));
    EXPECT_EQ(form->GamePosition().moveCount, 1);
    ClickCell(3, 0);
    EXPECT_EQ(form->GamePosition().moveCount, 3);
    ASSERT_TRUE(Trigger("miNew"));
    EXPECT_EQ(form->GamePosition().moveCount, 1);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, NewGameWithThreeRandomMoves) {
    for (int run = 0; run < 25; ++run) {
        ASSERT_TRUE(Trigger("mi3new"));
        ASSERT_EQ(form->GamePosition().moveCount, 3) << "run " << run;
        EXPECT_EQ(MoveString(*form).find('7'), std::string::npos) << MoveString(*form);
        EXPECT_FALSE(form->GamePosition().yellowToMove);
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
    // Only "Rechner - Spieler" lets the computer play the fourth move.
    ASSERT_TRUE(Trigger("miSpSp"));
    ASSERT_TRUE(Trigger("mi3new"));
    EXPECT_EQ(form->GamePosition().moveCount, 3);
    ASSERT_TRUE(Trigger("miReSp"));  // moves at once for red
    ASSERT_EQ(form->GamePosition().moveCount, 4);
    ASSERT_TRUE(Trigger("mi3new"));
    EXPECT_EQ(form->GamePosition().moveCount, 4);
    EXPECT_EQ(MoveString(*form).substr(0, 3).find('7'), std::string::npos);
}

TEST_F(GameFlowTest, ComputerAgainstComputerPlaysGameAfterGame) {
    // Let the first game end, then cancel a search of the second.
    bool secondGameSeen = false;
    QTimer watch;
    watch.setInterval(1);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const QString log = form->findChild<QPlainTextEdit*>("mmoLog")->toPlainText();
        if (!log.isEmpty() && form->ComputerThinking()) {
            secondGameSeen = true;
            QTest::mouseClick(Button("btnCancel"), Qt::LeftButton);
        }
    });
    // A game of 42 moves would end in "="; a win in "+" or "-". Either way a line appears.
    watch.start();
    ASSERT_TRUE(Trigger("miReRe"));
    // The series goes on by itself, game after game, until the cancel.
    // (A book move or a forced one ends despite the cancel: the watch cancels again.)
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return secondGameSeen && Status() == form->WindowText("SeriesStopped"); }, 120000));
    watch.stop();
    Settle();
    EXPECT_TRUE(secondGameSeen);
    const QString log = form->findChild<QPlainTextEdit*>("mmoLog")->toPlainText();
    EXPECT_EQ(log.count('\n'), 0) << log.toStdString();  // exactly one finished game
    EXPECT_TRUE(log.endsWith('+') || log.endsWith('-') || log.endsWith('='));
    // The stopped series leaves the board to the persons: a click plays at once.
    EXPECT_TRUE(form->Item("miSpSp")->isChecked());
    EXPECT_EQ(Status(), "Rechner - Rechner unterbrochen");
    EXPECT_TRUE(AgreesWithReplay(*form));
    const int before = form->GamePosition().moveCount;
    int column = 0;
    while (LandingRow(form->GamePosition(), column) < 0) ++column;
    ClickColumnButton(column);
    EXPECT_EQ(form->GamePosition().moveCount, before + 1);
    EXPECT_FALSE(form->ComputerThinking());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

// A win search of a lost position and a loss search of a won one say that they found
// nothing; the search for all winning moves names every winning column.
TEST_F(GameFlowTest, WinAndLossSearchesAlwaysAnswer) {
    PlayTwoPersons("31415");  // red to move is lost: yellow threatens 2 and 6
    ASSERT_TRUE(Trigger("miWin"));
    EXPECT_EQ(Status(), "beendet, kein Gewinn gefunden");
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("314151");  // yellow to move wins with 1, 2 or 6
    ASSERT_TRUE(Trigger("miLose"));
    EXPECT_EQ(Status(), "beendet, kein Verlust gefunden");
    ClickButton("btnAllWins");
    EXPECT_EQ(Status(), QString::fromUtf8("Gewinnzüge: 1, 2, 6"));
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, AnalysisCommandsShowVerdictsAndResults) {
    // Yellow to move wins at once in column 1; red's three on the bottom row win at
    // column 5 after any other move but the block.
    PlayTwoPersons("121314");
    ASSERT_TRUE(Trigger("miTheoretic"));
    const char* rows[7][2] = {{"pnlZug1", "pnlZug2"},   {"pnlTiefe1", "pnlTiefe2"},
                              {"pnlWert1", "pnlWert2"}, {"pnlNodes1", "pnlNodes2"},
                              {"pnlTime1", "pnlTime2"}, {"pnlNodesPerSec1", "pnlNodesPerSec2"},
                              {"pnlHash1", "pnlHash2"}};
    QString verdicts;
    for (int column = 1; column <= 7; ++column) {
        EXPECT_EQ(Label(rows[column - 1][0])->text(), QString(" %1").arg(column));
        verdicts += Label(rows[column - 1][1])->text();
    }
    EXPECT_EQ(verdicts.left(4), "+---");
    EXPECT_EQ(verdicts.right(2), "--");
    EXPECT_EQ(Status(), "Fertig");
    EXPECT_EQ(MoveString(*form), "121314");
    EXPECT_TRUE(AgreesWithReplay(*form));

    ClickButton("btnAllWins");
    EXPECT_EQ(Status(), QString::fromUtf8("Gewinnzüge: 1, 5"));

    // Red to move against two open ends of yellow's three: lost.
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("33445");
    ASSERT_TRUE(Trigger("miLose"));
    EXPECT_EQ(Status(), "Verlust gefunden");
    EXPECT_TRUE(Button("btnNew")->isEnabled());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(GameFlowTest, TableSizeBookAndClearingCommands) {
    ASSERT_TRUE(Trigger("miHash17"));
    EXPECT_EQ(form->session().TableEntries(), 1u << 17);
    EXPECT_TRUE(form->Item("miHash17")->isChecked());
    EXPECT_FALSE(form->Item("miHash16")->isChecked());
    EXPECT_EQ(form->Item("miHashSize")->text(), QString::fromUtf8("&Hashgröße = 1 MB"));

    ASSERT_TRUE(Trigger("miBook"));
    EXPECT_FALSE(form->session().Book());
    EXPECT_EQ(Status(), QString::fromUtf8("Eröffnungsbuch ausgeschaltet"));
    ASSERT_TRUE(Trigger("miBook"));
    EXPECT_TRUE(form->session().Book());

    ClickCell(3, 0);  // the computer's search fills the table
    ASSERT_TRUE(Trigger("miDelHash"));
    EXPECT_EQ(form->session().TableFill(), 0u);
    EXPECT_EQ(Status(), QString::fromUtf8("Hashtabelle gelöscht"));
}

// With the book and the eight-piece database the search finds won and lost bands
// (about +-800), without them estimates near 0. Red's reply to the centre opening is lost:
// with the book it must show a lost value, also after a search without the book has
// filled the table from the same position.
TEST_F(GameFlowTest, SwitchingTheBookEmptiesTheTableSoTheValueShownIsTheMovesOwn) {
    const auto shownValue = [this] { return Label("pnlWert2")->text().trimmed().toInt(); };
    ASSERT_TRUE(Trigger("miBook"));  // off
    PlayTwoPersons("4");
    form->timePerMoveMs = 500;
    ASSERT_TRUE(Trigger("miReSp"));  // the computer answers for red, without the book
    ASSERT_EQ(form->GamePosition().moveCount, 2);
    EXPECT_GT(shownValue(), -700);
    EXPECT_GT(form->session().TableFill(), 0u);
    Key('b');

    ASSERT_TRUE(Trigger("miBook"));  // on
    EXPECT_EQ(form->session().TableFill(), 0u);
    form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);  // ends at its depth
    ASSERT_TRUE(Trigger("miSpSp"));
    ASSERT_TRUE(Trigger("miReSp"));
    ASSERT_EQ(form->GamePosition().moveCount, 2);
    EXPECT_LE(shownValue(), -700) << Label("pnlWert2")->text().toStdString();

    // Switched during a computation: the table is emptied once it has ended, and the
    // engine follows the menu.
    ASSERT_TRUE(Trigger("miNew"));
    PrepareEndlessSearch();  // the book off again
    const auto ran = WhileThinking(
        [this] {
            form->Item("miBook")->trigger();
            form->btnCancelClick();
        },
        20);
    ClickCell(0, 0);
    ASSERT_TRUE(*ran);
    EXPECT_TRUE(form->Item("miBook")->isChecked());
    EXPECT_TRUE(form->session().Book());
    EXPECT_EQ(form->session().TableFill(), 0u);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

}  // namespace
}  // namespace trevalk::testing
