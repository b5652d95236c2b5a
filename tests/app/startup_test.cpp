// Start-up, the window's make-up, the pictures, closing and the end of the program.
#include <sys/stat.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "app/widgets.h"
#include "app_test_support.h"
#include "control/game.h"
#include "engine/hashtable.h"
#include "engine/state.h"
#include "settings/messagetable.h"

namespace trevalk::testing {
namespace {

using StartUpTest = WindowTest;

TEST_F(StartUpTest, BeforeTheFirstShowingNoTextIsLoadedAndNoTableExists) {
    form.reset();
    ClearMessageTexts();
    MakeWindow(QString(), /*show=*/false);
    EXPECT_EQ(form->windowTitle(), "Trevalk 1.3.4");
    EXPECT_EQ(QApplication::applicationName(), "Trevalk");
    // The first new game announced itself with the still empty text of "_newgame".
    EXPECT_EQ(Status(), "");
    EXPECT_FALSE(form->session().HasTable());
    EXPECT_FALSE(form->WindowShown());
}

TEST_F(StartUpTest, ShownWindowHasEmptyBoardYellowToMoveAndItsTableSetUp) {
    EXPECT_TRUE(form->WindowShown());
    EXPECT_TRUE(AgreesWithReplay(*form));
    EXPECT_EQ(form->GamePosition().moveCount, 0);
    EXPECT_EQ(form->Board()->SideToMovePicture()->Picture().cacheKey(),
              form->Board()->Pictures().smallYellow.cacheKey());
    EXPECT_TRUE(form->Item("miSpRe")->isChecked());
    EXPECT_EQ(form->CurrentModeItem(), form->Item("miSpRe"));
    EXPECT_FALSE(Button("btnCancel")->isEnabled());
    EXPECT_TRUE(Button("btnBack")->isEnabled());
    EXPECT_FALSE(form->WinBlinkRunning());

    // The built-in texts are loaded and the table has 2^16 entries, as asked.
    EXPECT_EQ(MessageText("_calculating"), "Rechne...");
    EXPECT_EQ(MessageText("_mymove"), "Mein Zug: ");
    EXPECT_EQ(form->session().TableEntries(), 1u << 16);
    EXPECT_TRUE(form->Item("miHash16")->isChecked());
    EXPECT_FALSE(form->Item("miHash19")->isChecked());
    EXPECT_EQ(form->Item("miHashSize")->text(), QString::fromUtf8("&Hashgröße =  0,5 MB"));
    EXPECT_EQ(Status(), "Hashtabelle bereit");
    EXPECT_EQ(Label("pnlTiefe2")->text(), " ");  // loading texts blanks the display
}

TEST_F(StartUpTest, ClientAreaFontAndHiddenControls) {
    EXPECT_EQ(form->centralWidget()->size(), QSize(466, 383));
    EXPECT_EQ(form->font().pixelSize(), 11);
    const QRect client = form->centralWidget()->rect();
    for (const char* name : {"mmoLog", "edtFocus"}) {
        QWidget* widget = form->findChild<QWidget*>(name);
        EXPECT_FALSE(client.intersects(widget->geometry())) << name << " lies inside the window";
    }
    EXPECT_EQ(form->findChild<QPlainTextEdit*>("mmoLog")->palette().color(QPalette::Base),
              QColor(253, 254, 211));
    EXPECT_EQ(form->findChild<QTimer*>("timeWin")->interval(), 150);
}

TEST_F(StartUpTest, CellsAndColumnButtonsFollowTheBoardPanel) {
    // pnlBoard is 355 wide: a pitch of 50, cells of 49 pixels.
    for (int c = 0; c < 7; ++c) {
        for (int r = 0; r < 6; ++r)
            EXPECT_EQ(form->Board()->Cell(c, r)->geometry(), QRect(c * 50 + 3, r * 50 + 3, 49, 49));
        const QPushButton* button = form->Board()->ColumnButton(c);
        // In the window's client area.
        EXPECT_EQ(QRect(button->mapTo(form->centralWidget(), QPoint(0, 0)), button->size()),
                  QRect(c * 50 + 5, 342, 51, 20));
        EXPECT_EQ(form->Board()->ColumnButton(c)->text(), QString("&%1").arg(c + 1));
    }
    EXPECT_EQ(form->findChild<QWidget*>("pnlBoard")->cursor().shape(), Qt::CrossCursor);
}

TEST_F(StartUpTest, FirstActivationPlacesTheUpDownBesideTheSeconds) {
    form->activateWindow();
    form->FormActivate();
    const QWidget* edtSec = form->findChild<QWidget*>("edtSec");
    EXPECT_EQ(form->findChild<QWidget*>("spnSec")->x(), edtSec->x() + edtSec->width() + 2);
}

TEST_F(StartUpTest, MissingPicturesAreNamedAndDrawnPlainly) {
    // A folder holding every picture but "Red.bmp" and "smally.bmp".
    const QString folder = tempDir.path() + "/pictures";
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString programFolder = QApplication::applicationDirPath() + "/";
    for (const QString& name : QDir(programFolder).entryList({"*.bmp", "*.png"})) {
        if (name == "Red.bmp" || name == "smally.bmp") continue;
        ASSERT_TRUE(QFile::copy(programFolder + name, folder + "/" + name));
    }
    seam.messages.clear();
    MakeWindow(folder);
    // One message names them (with the book files and lang.cfg the folder lacks too).
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].text.contains(folder + "/Red.bmp"));
    EXPECT_TRUE(seam.messages[0].text.contains(folder + "/smally.bmp"));
    EXPECT_FALSE(seam.messages[0].text.contains("Yellow.bmp"));

    // A red disc still looks unlike a yellow one and an empty cell.
    PlayTwoPersons("44");
    EXPECT_EQ(MoveString(*form), "44");
    const QImage red = form->Board()->Cell(3, 4)->Picture().toImage();
    EXPECT_FALSE(red.isNull());
    EXPECT_NE(red, form->Board()->Cell(3, 5)->Picture().toImage());
    EXPECT_NE(red, form->Board()->Cell(3, 3)->Picture().toImage());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

// A picture cut by a byte, with one byte flipped, or removed, in an otherwise whole copy
// of the program's files: named in the one message, and the red disc drawn by the program.
TEST_F(StartUpTest, ADamagedPictureIsNamedAndDrawnPlainly) {
    const QString programFolder = QApplication::applicationDirPath() + "/";
    for (const char* damage : {"cut", "flipped", "removed"}) {
        SCOPED_TRACE(damage);
        const QString folder = tempDir.path() + "/" + damage;
        ASSERT_TRUE(QDir().mkpath(folder));
        for (const QString& name :
             QDir(programFolder).entryList({"*.bmp", "*.png", "*.sbk", "*.4bk", "lang.cfg"}))
            ASSERT_TRUE(QFile::copy(programFolder + name, folder + "/" + name));
        QFile red(folder + "/Red.bmp");
        ASSERT_TRUE(red.open(QIODevice::ReadWrite));
        QByteArray bytes = red.readAll();
        if (std::string_view(damage) == "cut") bytes.chop(1);
        if (std::string_view(damage) == "flipped")
            bytes[bytes.size() / 2] = ~bytes[bytes.size() / 2];
        red.resize(0);
        red.write(bytes);
        red.close();
        if (std::string_view(damage) == "removed") {
            ASSERT_TRUE(red.remove());
        }
        seam.messages.clear();
        MakeWindow(folder);
        ASSERT_EQ(seam.messages.size(), 1u);
        const QString text = seam.messages[0].text;
        EXPECT_TRUE(text.contains(folder + "/Red.bmp")) << text.toStdString();
        EXPECT_FALSE(text.contains("Yellow.bmp")) << text.toStdString();
        EXPECT_FALSE(text.contains("book")) << text.toStdString();
        PlayTwoPersons("44");
        const QImage disc = form->Board()->Cell(3, 4)->Picture().toImage();
        EXPECT_FALSE(disc.isNull());
        EXPECT_NE(disc, form->Board()->Cell(3, 5)->Picture().toImage());
    }
}

// A FIFO where a position file or the settings file should be is never waited on: the
// position file gets a message, the settings file gives the defaults.
TEST_F(StartUpTest, AFifoIsNeitherAPositionNorASettingsFile) {
    const QString fifo = tempDir.path() + "/f.4gp";
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    seam.messages.clear();
    form->OpenPositionFile(fifo);
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].text.contains(fifo)) << seam.messages[0].text.toStdString();
    EXPECT_EQ(MoveString(*form), "");

    form.reset();
    const QString ini = tempDir.path() + "/Trevalk.INI";
    QFile::remove(ini);
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0644), 0);
    MakeWindow();
    EXPECT_TRUE(form->WindowShown());
    EXPECT_FALSE(form->findChild<QCheckBox*>("chkNoTime")->isChecked());  // the defaults
}

// The window names its cells in its language, and the names follow the game.
TEST_F(StartUpTest, CellsAreNamedInTheWindowsLanguage) {
    PlayTwoPersons("4");
    EXPECT_EQ(form->Board()->Cell(3, 5)->accessibleName(), "Spalte 4, Reihe 1: gelb");
    EXPECT_EQ(form->Board()->Cell(3, 4)->accessibleName(), "Spalte 4, Reihe 2: leer");
    EXPECT_EQ(form->Board()->ColumnButton(0)->accessibleName(), "Spalte 1");
}

// A folder full of good files says nothing at start.
TEST_F(StartUpTest, TheShippedFilesPassTheirCheckWithoutAWord) {
    seam.messages.clear();
    MakeWindow();
    EXPECT_TRUE(seam.messages.empty());
    EXPECT_FALSE(form->session().EngineForTools().bookData.databaseKeys.empty());
}

// The book off and no time limit: only the user ends the computer's search.
void SearchWithoutEnd(Tmainform& form) {
    form.Item("miBook")->trigger();
    form.findChild<QCheckBox*>("chkNoTime")->setChecked(true);
}

TEST_F(StartUpTest, ClosingDuringASearchStopsItWithoutAMove) {
    SearchWithoutEnd(*form);
    auto ran = WhileThinking([this] { form->close(); }, 50);
    ClickCell(3, 0);
    EXPECT_TRUE(*ran);
    EXPECT_FALSE(form->ComputerThinking());
    EXPECT_EQ(MoveString(*form), "4");
    EXPECT_FALSE(form->isVisible());
}

TEST_F(StartUpTest, ExitKeyAndMenuEndTheProgramAlsoDuringASearch) {
    Key('q');
    EXPECT_EQ(seam.exitRequests, 1);
    EXPECT_TRUE(Trigger("miExit"));
    EXPECT_EQ(seam.exitRequests, 2);

    MakeWindow();
    seam.exitRequests = 0;
    SearchWithoutEnd(*form);
    auto ran = WhileThinking([this] { Key('Q'); }, 50);
    ClickCell(3, 5);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(seam.exitRequests, 1);
    EXPECT_EQ(MoveString(*form), "4");  // the search stopped without a move
}

}  // namespace
}  // namespace trevalk::testing
