// Saving and loading ".4gp" position files through the file dialogs.
#include <sys/resource.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <csignal>
#include <cstring>

#include "app_test_support.h"
#include "control/game.h"
#include "engine/hashtable.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

class PositionFileTest : public WindowTest {
  protected:
    QString Path(const QString& name) const { return tempDir.path() + "/" + name; }
    QByteArray Contents(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    void Write(const QString& path, const QByteArray& bytes) const {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void Save(const QString& answer) {
        seam.saveAnswers.push_back(answer);
        ClickButton("btnSave");
    }
    void Load(const QString& path) {
        seam.openAnswers.push_back(path);
        ClickButton("btnLoad");
    }
};

TEST_F(PositionFileTest, ASavedGameLoadsWithTheSameBoardSideToMoveAndKeys) {
    PlayTwoPersons("44536");
    Save(Path("game"));
    EXPECT_EQ(Contents(Path("game.4gp")), "244536");
    EXPECT_EQ(Status(), "Stellung gespeichert");
    const Position saved = form->GamePosition();

    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("1");
    Load(Path("game.4gp"));
    EXPECT_EQ(Status(), "Stellung geladen");
    EXPECT_EQ(MoveString(*form), "44536");
    EXPECT_EQ(form->GamePosition().yellowToMove, saved.yellowToMove);
    EXPECT_EQ(form->GamePosition().lockKey, saved.lockKey);
    EXPECT_EQ(form->GamePosition().indexKey, saved.indexKey);
    EXPECT_EQ(form->GamePosition().mirrorKey, saved.mirrorKey);
    EXPECT_EQ(std::memcmp(form->GamePosition().board, saved.board, sizeof saved.board), 0);
    EXPECT_TRUE(AgreesWithReplay(*form));
    // The computer is not asked to move after a load, whatever the mode.
    ASSERT_TRUE(Trigger("miSpRe"));
    Load(Path("game.4gp"));
    EXPECT_EQ(MoveString(*form), "44536");

    EXPECT_EQ(seam.filters.front(), "Trevalk-Positionen (*.4gp)");
    EXPECT_EQ(seam.filters.at(1), "Trevalk-Positionen (*.4gp);;alle Dateien (*)");
}

TEST_F(PositionFileTest, TheExtensionIsAddedOnlyToANameWithoutAnyDot) {
    ASSERT_TRUE(QDir().mkpath(Path("folder.d")));
    struct Case {
        const char* chosen;
        const char* written;
    };
    const Case cases[] = {
        {"plain", "plain.4gp"},
        {"other.txt", "other.txt"},
        {"folder.d/inside", "folder.d/inside"},
    };
    for (const Case& c : cases) {
        Save(Path(c.chosen));
        EXPECT_EQ(Contents(Path(c.written)), "2") << c.chosen;  // an empty board
    }
    Load(Path("plain.4gp"));
    EXPECT_EQ(form->GamePosition().moveCount, 0);
    EXPECT_TRUE(form->GamePosition().yellowToMove);
}

// A file that breaks off is loaded only as far as it goes and only when the user says so
// (the question names the bad move and what each button does); a file that holds no
// position, or whose first move is bad, is refused with a message and changes nothing.
TEST_F(PositionFileTest, DamagedFilesStopAtTheBadByteAndKeepTheMovesBefore) {
    struct Case {
        const char* bytes;
        const char* movesKept;  // when the user loads what can be loaded
        const char* message;    // "" when the file loads without a question
        bool question;
    };
    const Case cases[] = {
        {"", "7", "Die Datei ist leer; sie enthält keine Stellung.", false},
        {"\r\n", "7", "Die Datei ist leer; sie enthält keine Stellung.", false},
        {"1443", "443", "", false},  // any marker digit: yellow begins
        {"9443", "443", "", false},
        {"x443", "7", "Die Datei ist keine Trevalk-Stellung: sie beginnt nicht mit einer Ziffer.",
         false},
        {"PK\x03\x04", "7",
         "Die Datei ist keine Trevalk-Stellung: sie beginnt nicht mit einer Ziffer.", false},
        {"2x", "7", "Zug 1 ist keine Spalte 1 bis 7.", false},
        {"2443x5", "443", "Zug 4 ist keine Spalte 1 bis 7.", true},
        {"2440", "44", "Zug 3 ist keine Spalte 1 bis 7.", true},
        {"2448", "44", "Zug 3 ist keine Spalte 1 bis 7.", true},
        {"24 4", "4", "Zug 2 ist keine Spalte 1 bis 7.", true},
        {"24444444", "444444", "Zug 7 setzt einen Stein in eine volle Spalte.", true},
        // Moves after the winning move or after the 42nd are not cut off silently.
        {"2121314156", "1213141", "Das Spiel ist vor Zug 8 schon zu Ende.", true},
        // A line end or blanks at the end, as editors write them, are no moves.
        {"24453\n", "4453", "", false},
        {"24453\r\n", "4453", "", false},
        {"24453  \r\n\n", "4453", "", false},
        {"244 53\n", "44", "Zug 3 ist keine Spalte 1 bis 7.", true},
        {"2445\n3", "445", "Zug 4 ist keine Spalte 1 bis 7.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        seam.messages.clear();
        Write(Path("damaged.4gp"), c.bytes);
        PlayTwoPersons("7");  // something on the board before the load
        Load(Path("damaged.4gp"));
        EXPECT_EQ(MoveString(*form), c.movesKept);
        EXPECT_TRUE(AgreesWithReplay(*form));
        if (*c.message != '\0') {
            ASSERT_EQ(seam.messages.size(), 1u);
            EXPECT_EQ(seam.messages[0].title, "Dateifehler");
            EXPECT_TRUE(seam.messages[0].text.startsWith(QString::fromUtf8(c.message)))
                << seam.messages[0].text.toStdString();
            if (c.question) {
                EXPECT_TRUE(seam.messages[0].text.contains(
                    QString::fromUtf8("Die ersten %1 Züge laden?").arg(std::strlen(c.movesKept))))
                    << seam.messages[0].text.toStdString();
                EXPECT_EQ(seam.messages[0].buttons, WindowSeam::Buttons::OkCancel);
                EXPECT_TRUE(Status().startsWith("Stellung geladen"));
            } else {
                EXPECT_EQ(seam.messages[0].buttons, WindowSeam::Buttons::Ok);
                EXPECT_EQ(Status(), "Stellung konnte nicht geladen werden");
            }
        } else {
            EXPECT_TRUE(seam.messages.empty());
            EXPECT_EQ(Status(), "Stellung geladen");
        }
        ASSERT_TRUE(Trigger("miNew"));
    }
}

// The real question's buttons say what they do, and Return keeps the game on the board.
TEST_F(PositionFileTest, TheQuestionAboutADamagedFileNamesItsButtons) {
    Write(Path("damaged.4gp"), "24444444");
    PlayTwoPersons("35");
    QtWindowSeam real;
    QStringList buttons;
    QTimer::singleShot(200, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        for (QAbstractButton* button : box->buttons()) buttons << button->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    EXPECT_FALSE(real.Ask(form.get(), "Dateifehler", "?", form->WindowText("LoadMovesButton"),
                          form->WindowText("KeepGameButton"), false));
    buttons.sort();
    EXPECT_EQ(buttons,
              (QStringList{QString::fromUtf8("Spiel behalten"), QString::fromUtf8("Züge laden")}));
}

// A finished game loads as it is, and the status line says how it ended.
TEST_F(PositionFileTest, AFinishedGameSaysHowItEnded) {
    const struct {
        const char* bytes;
        const char* status;
    } cases[] = {
        {"11213141", "Stellung geladen - Gelb hat gewonnen."},
        {"112121242", "Stellung geladen - Rot hat gewonnen."},
        {"1121212212121343434434343565656656565777777", "Stellung geladen - Unentschieden."},
    };
    for (const auto& c : cases) {
        Write(Path("end.4gp"), c.bytes);
        Load(Path("end.4gp"));
        EXPECT_TRUE(seam.messages.empty()) << c.bytes;
        EXPECT_EQ(MoveString(*form), std::string(c.bytes + 1));
        EXPECT_EQ(Status(), QString::fromUtf8(c.status)) << c.bytes;
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
}

// A name typed without the extension gets it after the dialog's own question: the file
// then named is asked about before it is replaced.
TEST_F(PositionFileTest, SavingWithoutTheExtensionAsksBeforeReplacing) {
    Write(Path("game1.4gp"), "2445");
    PlayTwoPersons("3");
    seam.messageAnswers = {false};
    Save(Path("game1"));
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_EQ(seam.messages[0].text,
              QString::fromUtf8("Die Datei game1.4gp gibt es schon. Soll sie ersetzt werden?"));
    EXPECT_EQ(Contents(Path("game1.4gp")), "2445");
    EXPECT_NE(Status(), "Stellung gespeichert");
    seam.messageAnswers = {true};
    Save(Path("game1"));
    EXPECT_EQ(Contents(Path("game1.4gp")), "23");
    EXPECT_EQ(Status(), "Stellung gespeichert");
    // A new name is not asked about.
    seam.messages.clear();
    Save(Path("game2"));
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_EQ(Contents(Path("game2.4gp")), "23");
}

TEST_F(PositionFileTest, CancelAfterADamagedFilePutsBackTheGameBeforeTheLoad) {
    const struct {
        const char* bytes;
        const char* movesKept;  // answering OK
    } cases[] = {{"2448", "44"}, {"24444444", "444444"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bytes);
        Write(Path("damaged.4gp"), c.bytes);
        // A game in the mode against the computer, red to move after the computer's reply.
        ASSERT_TRUE(Trigger("miNew"));
        PlayTwoPersons("1");
        ASSERT_TRUE(Trigger("miSpRe"));
        Key('3');
        ASSERT_EQ(form->GamePosition().moveCount, 3);
        const std::string moves = MoveString(*form);
        const Position before = form->GamePosition();

        seam.messageAnswers = {false};
        Load(Path("damaged.4gp"));
        EXPECT_EQ(MoveString(*form), moves);
        EXPECT_EQ(form->GamePosition().yellowToMove, before.yellowToMove);
        EXPECT_EQ(form->GamePosition().lockKey, before.lockKey);
        EXPECT_EQ(form->GamePosition().indexKey, before.indexKey);
        EXPECT_EQ(form->GamePosition().mirrorKey, before.mirrorKey);
        EXPECT_EQ(std::memcmp(form->GamePosition().board, before.board, sizeof before.board), 0);
        EXPECT_TRUE(form->Item("miSpRe")->isChecked());
        EXPECT_TRUE(AgreesWithReplay(*form));
        // The game goes on from there: the computer answers the person's next move.
        Key('5');
        EXPECT_EQ(form->GamePosition().moveCount, 5);
        EXPECT_TRUE(AgreesWithReplay(*form));

        seam.messageAnswers = {true};
        Load(Path("damaged.4gp"));
        EXPECT_EQ(MoveString(*form), c.movesKept);
        EXPECT_TRUE(AgreesWithReplay(*form));
    }
    // A won game on the board comes back won, with its line.
    ASSERT_TRUE(Trigger("miNew"));
    PlayTwoPersons("1213141");
    seam.messageAnswers = {false};
    Load(Path("damaged.4gp"));
    EXPECT_EQ(MoveString(*form), "1213141");
    EXPECT_TRUE(form->Game().gameOver);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(PositionFileTest, SavingReplacesAnOldFileWholeOrNotAtAll) {
    Write(Path("old.4gp"), "2444444123");
    PlayTwoPersons("45");
    Save(Path("old.4gp"));
    EXPECT_EQ(Contents(Path("old.4gp")), "245");
    EXPECT_EQ(Status(), "Stellung gespeichert");

    // A write that fails part of the way (here: past a file-size limit of 3 bytes)
    // leaves the old file as it was and says so.
    PlayTwoPersons("6677");
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 3;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    Save(Path("old.4gp"));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(Contents(Path("old.4gp")), "245");
    EXPECT_EQ(Status(), "Stellung konnte nicht gespeichert werden");
    EXPECT_EQ(QDir(tempDir.path()).entryList(QDir::Files), QStringList{"old.4gp"});
}

// The real save dialog asks before it replaces a file that exists.
TEST_F(PositionFileTest, TheSaveDialogAsksBeforeReplacingAFile) {
    Write(Path("there.4gp"), "2");
    QtWindowSeam real;
    bool asked = false;
    // Inside the dialog: pick the existing file; the dialog's question comes up, is
    // answered No, and the dialog is then closed without a name.
    QTimer::singleShot(200, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(dialog->testOption(QFileDialog::DontConfirmOverwrite));
        QTimer::singleShot(200, [&, dialog] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box != nullptr) {
                asked = true;
                box->button(QMessageBox::No)->click();
            }
            QTimer::singleShot(100, dialog, &QFileDialog::reject);
        });
        dialog->setDirectory(tempDir.path());
        // The name typed into the dialog's field, as a user would.
        auto* nameField = dialog->findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(nameField, nullptr);
        nameField->setText("there.4gp");
        QMetaObject::invokeMethod(dialog, "accept");
    });
    EXPECT_EQ(real.GetSaveFileName(form.get(), "Trevalk (*.4gp)"), QString());
    EXPECT_TRUE(asked);
    EXPECT_EQ(Contents(Path("there.4gp")), "2");
}

TEST_F(PositionFileTest, AWonPositionLoadsAsAWonGame) {
    Write(Path("won.4gp"), "21213141");
    Load(Path("won.4gp"));
    EXPECT_TRUE(form->Game().gameOver);
    EXPECT_TRUE(form->WinBlinkRunning());
    Key('5');
    EXPECT_EQ(MoveString(*form), "1213141");
    // Loading the next position ends the blink.
    Write(Path("next.4gp"), "244");
    Load(Path("next.4gp"));
    EXPECT_FALSE(form->WinBlinkRunning());
    EXPECT_FALSE(form->Game().gameOver);
    EXPECT_TRUE(AgreesWithReplay(*form));
}

TEST_F(PositionFileTest, CancelledDialogsAndUnusableFilesChangeNothing) {
    PlayTwoPersons("445");
    ClickButton("btnSave");  // no answer queued: cancelled
    ClickButton("btnLoad");
    EXPECT_EQ(MoveString(*form), "445");

    Load(Path("does-not-exist.4gp"));
    EXPECT_EQ(Status(), "Stellung konnte nicht geladen werden");
    Save(Path("no-such-folder/game.4gp"));
    EXPECT_EQ(Status(), "Stellung konnte nicht gespeichert werden");
    EXPECT_EQ(MoveString(*form), "445");
    EXPECT_TRUE(AgreesWithReplay(*form));

    // Loading clears the transposition table even when the dialog is then cancelled.
    ASSERT_TRUE(Trigger("miZiehen"));  // the computer's search fills the table
    ASSERT_GT(form->session().TableFill(), 0u);
    ClickButton("btnLoad");
    EXPECT_EQ(form->session().TableFill(), 0u);
}

}  // namespace
}  // namespace trevalk::testing
