// Start-up, the window's make-up, the pictures, closing and the end of the program.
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
    EXPECT_EQ(form->engine().tt.hashTable, nullptr);
    EXPECT_FALSE(form->WindowShown());
}

TEST_F(StartUpTest, ShownWindowHasEmptyBoardYellowToMoveAndItsTableSetUp) {
    EXPECT_TRUE(form->WindowShown());
    EXPECT_TRUE(AgreesWithReplay(*form));
    EXPECT_EQ(form->engine().pos.moveCount, 0);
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
    EXPECT_EQ(form->engine().tt.hashSize, 1u << 16);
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

TEST_F(StartUpTest, MissingPicturesAreNamedAndTheGameGoesOn) {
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
    ASSERT_EQ(seam.messages.size(), 1u);
    EXPECT_TRUE(seam.messages[0].text.contains(folder + "/Red.bmp"));
    EXPECT_TRUE(seam.messages[0].text.contains(folder + "/smally.bmp"));
    EXPECT_FALSE(seam.messages[0].text.contains("Yellow.bmp"));
    EXPECT_TRUE(form->Board()->Pictures().red.isNull());

    PlayTwoPersons("44");
    EXPECT_EQ(MoveString(*form), "44");
    EXPECT_TRUE(form->Board()->Cell(3, 4)->Picture().isNull());
    EXPECT_TRUE(AgreesWithReplay(*form));
}

// The book off and no time limit: only the user ends the computer's form->engine().search.
void SearchWithoutEnd(Tmainform& form) {
    form.Item("miBook")->trigger();
    form.findChild<QCheckBox*>("chkNoTime")->setChecked(true);
}

TEST_F(StartUpTest, ClosingDuringASearchStopsItWithoutAMove) {
    SearchWithoutEnd(*form);
    auto ran = WhileThinking([this] { form->close(); }, 20000);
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
    auto ran = WhileThinking([this] { Key('Q'); }, 20000);
    ClickCell(3, 5);
    EXPECT_TRUE(*ran);
    EXPECT_EQ(seam.exitRequests, 1);
    EXPECT_EQ(MoveString(*form), "4");  // the search stopped without a move
}

}  // namespace
}  // namespace trevalk::testing
