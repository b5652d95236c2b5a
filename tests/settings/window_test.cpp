// The settings, languages, time panel, information window and help in the real window
// (offscreen). Every file the tests write lies in the fixture's temporary folder.
#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QTextBrowser>
#include <map>
#include <optional>

#include "app/aboutbox.h"
#include "app/helpwindow.h"
#include "app/widgets.h"
#include "app_test_support.h"
#include "engine/hashtable.h"
#include "engine/state.h"
#include "settings/messagetable.h"

QT_BEGIN_NAMESPACE
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << text.toStdString();
}
QT_END_NAMESPACE

namespace trevalk::testing {
namespace {

class SettingsWindowTest : public WindowTest {
  protected:
    QString IniPath() const { return tempDir.path() + "/Trevalk.INI"; }
    // Ends the running window first: it would save its own settings over the file.
    void WriteIni(const QByteArray& text) {
        form.reset();
        QFile file(IniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
    }
    QByteArray ReadIni() const {
        QFile file(IniPath());
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QString Field(const char* name) const { return form->findChild<QLineEdit*>(name)->text(); }
    QString Clock() const {
        return Field("edtHour") + ":" + Field("edtMin") + ":" + Field("edtSec");
    }
    QStringList Languages() const {
        QStringList names;
        for (QAction* item : form->findChild<QMenu*>("miLang")->actions())
            names << item->text() + (item->isChecked() ? "*" : "");
        return names;
    }
    QAction* LanguageItem(const QString& name) const {
        for (QAction* item : form->findChild<QMenu*>("miLang")->actions())
            if (item->data().toString() == name) return item;
        return nullptr;
    }
    // The filter the save dialog is given (the dialog answers "cancelled").
    QString SaveFilterShown() {
        seam.filters.clear();
        form->miSavePosClick();
        return seam.filters.empty() ? QString() : seam.filters.back();
    }
    // A folder with the program's pictures and the given lang.cfg.
    QString FolderWithLanguages(const QByteArray& langCfg) {
        const QString folder = tempDir.path() + "/program";
        QDir().mkpath(folder);
        const QString program = QCoreApplication::applicationDirPath() + "/";
        for (const QString& name : QDir(program).entryList({"*.bmp", "*.png"}))
            QFile::copy(program + name, folder + "/" + name);
        QFile file(folder + "/lang.cfg");
        file.open(QIODevice::WriteOnly);
        file.write(langCfg);
        ownLanguageFile = true;
        return folder;
    }
};

TEST_F(SettingsWindowTest, WithoutASettingsFileTheDefaultsApply) {
    EXPECT_EQ(Clock(), "00:00:10");
    EXPECT_EQ(form->Time().TimePerMove(), 1000u);
    EXPECT_FALSE(form->findChild<QCheckBox*>("chkNoTime")->isChecked());
    EXPECT_TRUE(form->session().Book());
    EXPECT_TRUE(form->Item("miBook")->isChecked());
    EXPECT_TRUE(form->Item("miSaveOnExit")->isChecked());
    EXPECT_EQ(form->session().Selectivity(), 0);
    EXPECT_TRUE(form->Item("miSel0")->isChecked());
    EXPECT_EQ(form->languageName, "Deutsch");
    EXPECT_EQ(Languages(), QStringList({"Deutsch*", "English"}));
    EXPECT_TRUE(form->Item("miHelp")->isEnabled());
    EXPECT_EQ(form->Item("miBack")->text(), QString::fromUtf8("Zug &zurücknehmen"));
    EXPECT_EQ(form->Item("miHashSize")->text(), QString::fromUtf8("&Hashgröße =  0,5 MB"));
}

TEST_F(SettingsWindowTest, StoredSettingsAreAppliedAndSurviveARestart) {
    WriteIni(
        "[Zeit]\nSekunden=75\nunendlich=1\n[Allgemein]\nHashIndex=17\nBuch=0\n"
        "SaveOnExit=1\nMemTest=0\nSprache=English\nSelektiv=12\nFarbe=blau\n");
    MakeWindow();
    EXPECT_EQ(Clock(), "00:01:15");  // the validation runs on the loaded texts
    EXPECT_TRUE(form->findChild<QCheckBox*>("chkNoTime")->isChecked());
    EXPECT_FALSE(form->session().Book());
    EXPECT_FALSE(form->Item("miBook")->isChecked());
    EXPECT_FALSE(form->session().MemoryTest());
    EXPECT_EQ(form->session().TableEntries(), 1u << 17);
    // 12 is beyond the menu's 0..8: the highest level, checked and written back so.
    EXPECT_EQ(form->session().Selectivity(), 8);
    EXPECT_TRUE(form->Item("miSel8")->isChecked());
    EXPECT_EQ(Languages(), QStringList({"Deutsch", "English*"}));
    EXPECT_EQ(form->Item("miBack")->text(), "&Take back move");
    EXPECT_EQ(form->Item("miHashSize")->text(), "&Hash size = 1 MB");
    EXPECT_TRUE(form->Item("miHelp")->isEnabled());  // the delivered English help

    // Changed during the run, saved at the end, read again by the next run.
    EXPECT_TRUE(Trigger("miSel3"));
    form->findChild<QLineEdit*>("edtMin")->setText("7");
    MakeWindow();
    const QByteArray saved = ReadIni();
    EXPECT_TRUE(saved.contains("MemTest=0\n")) << saved.constData();
    EXPECT_TRUE(saved.contains("Farbe=blau\n")) << saved.constData();
    EXPECT_EQ(Clock(), "00:07:15");
    EXPECT_EQ(form->session().Selectivity(), 3);
    EXPECT_TRUE(form->Item("miSel3")->isChecked());
    EXPECT_EQ(form->languageName, "English");
    EXPECT_EQ(form->session().TableEntries(), 1u << 17);
}

TEST_F(SettingsWindowTest, SaveOnExitDecidesWhetherLeavingWrites) {
    // Unchecked: nothing is written at once; at the end only the choice itself, so the
    // next start finds the item unchecked.
    WriteIni("[Zeit]\nSekunden=20\n[Allgemein]\nSaveOnExit=1\nBuch=1\n");
    MakeWindow();
    EXPECT_TRUE(form->Item("miSaveOnExit")->isChecked());
    EXPECT_TRUE(Trigger("miSaveOnExit"));
    EXPECT_TRUE(Trigger("miBook"));
    form->findChild<QLineEdit*>("edtSec")->setText("40");
    EXPECT_TRUE(ReadIni().contains("SaveOnExit=1\n"));
    MakeWindow();
    EXPECT_EQ(ReadIni(), "[Zeit]\nSekunden=20\n[Allgemein]\nSaveOnExit=0\nBuch=1\n");
    EXPECT_FALSE(form->Item("miSaveOnExit")->isChecked());
    EXPECT_EQ(Clock(), "00:00:20");
    EXPECT_TRUE(form->Item("miBook")->isChecked());
    MakeWindow();  // still unchecked: the file stays as it is
    EXPECT_EQ(ReadIni(), "[Zeit]\nSekunden=20\n[Allgemein]\nSaveOnExit=0\nBuch=1\n");
    EXPECT_FALSE(form->Item("miSaveOnExit")->isChecked());
    // Without a file the choice is the one key written.
    WriteIni("");
    QFile::remove(IniPath());
    MakeWindow();
    EXPECT_TRUE(Trigger("miSaveOnExit"));
    MakeWindow();
    EXPECT_EQ(ReadIni(), "[Allgemein]\nSaveOnExit=0\n");
    EXPECT_FALSE(form->Item("miSaveOnExit")->isChecked());
    WriteIni("");
    QFile::remove(IniPath());
    MakeWindow();

    EXPECT_TRUE(Trigger("miSaveOnExit"));
    EXPECT_TRUE(Trigger("miSaveSettings"));  // the unchecked state reaches the file
    EXPECT_TRUE(ReadIni().contains("SaveOnExit=0"));
    form->findChild<QLineEdit*>("edtSec")->setText("30");
    MakeWindow();
    EXPECT_FALSE(form->Item("miSaveOnExit")->isChecked());
    EXPECT_EQ(Clock(), "00:00:10");  // the 30 s of the last run were not saved
}

TEST_F(SettingsWindowTest, DamagedSettingsFileGivesDefaultsAndLosesNothing) {
    WriteIni(
        "[Zeit]\nStunden=ab\nMinuten=\"\"\nSekunden=-\n[Allgemein]\nHashIndex=3\n"
        "Buch=vielleicht\nSelektiv=drei\nSprache=\n\x01\xFF garbage line\n");
    MakeWindow();
    EXPECT_EQ(Clock(), "00:0:00");  // "" is an emptied field: "0", padded when left
    EXPECT_EQ(form->Time().TimePerMove(), 20u);
    EXPECT_TRUE(form->session().Book());
    EXPECT_EQ(form->session().Selectivity(), 0);
    EXPECT_EQ(form->session().TableExponent(), 16);  // 3 is brought up into 16..26
    EXPECT_EQ(form->session().TableEntries(), 1u << 16);
    // An empty language name has no section: the Deutsch texts, help enabled.
    EXPECT_EQ(form->languageName, "Deutsch");
    EXPECT_EQ(form->Item("miBack")->text(), QString::fromUtf8("Zug &zurücknehmen"));
    EXPECT_TRUE(form->Item("miHelp")->isEnabled());
    form.reset();
    const QByteArray saved = ReadIni();
    EXPECT_TRUE(saved.contains("\n\x01\xFF garbage line\n")) << saved.constData();  // byte for byte
    EXPECT_TRUE(saved.contains("Stunden=00\nMinuten=00\nSekunden=00\n")) << saved.constData();
}

TEST_F(SettingsWindowTest, SwitchingLanguageReloadsTextsAndHelpAndInfo) {
    form->SetStatusText("etwas");
    LanguageItem("English")->trigger();
    EXPECT_EQ(form->languageName, "English");
    EXPECT_EQ(Status(), "");
    EXPECT_EQ(MessageText("_mymove"), "My move: ");
    EXPECT_EQ(form->Item("miFile")->text(), "&File");
    EXPECT_EQ(Button("btnNew")->toolTip(), "New game");
    EXPECT_EQ(Label("lblOnMove")->text(), "to move");
    EXPECT_EQ(Languages(), QStringList({"Deutsch", "English*"}));
    // The English help file lies beside the program's: help is offered.
    EXPECT_TRUE(ItemEnabled("miHelp"));
    EXPECT_TRUE(Button("btnHelp")->isEnabled());
    EXPECT_TRUE(form->LanguageHelpFile().endsWith("/Trevalk-English.hlp"));
    EXPECT_EQ(SaveFilterShown(), "Trevalk positions (*.4gp)");

    EXPECT_TRUE(Trigger("miInfo"));
    ASSERT_EQ(seam.dialogs.size(), 1u);
    TAboutBox* about = form->AboutBox();
    EXPECT_EQ(about->windowTitle(), "About");
    EXPECT_EQ(about->findChild<QLabel*>("Notice")->text(), "Play and analyse Connect Four");
    EXPECT_EQ(about->findChild<QLabel*>("ProductName")->text(), "Trevalk 1.3.4");

    LanguageItem("Deutsch")->trigger();
    EXPECT_TRUE(ItemEnabled("miHelp"));
    EXPECT_EQ(form->Item("miFile")->text(), "&Datei");
    EXPECT_EQ(about->findChild<QLabel*>("Notice")->text(), "Vier gewinnt spielen und analysieren");
    EXPECT_EQ(SaveFilterShown(), "Trevalk-Positionen (*.4gp)");
    // The information window names no address at all.
    for (const QLabel* label : about->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains('@')) << label->text().toStdString();
}

TEST_F(SettingsWindowTest, LanguageFileEdgeCases) {
    // Two names read the same section (names without case), one is listed twice, one is
    // no identifier, and the list ends at its gap.
    const QByteArray langCfg =
        "[languages]\nlang1=deutsch\nlang2=Deutsch\nlang3=deutsch\nlang4=Fran\xE7"
        "ais & Co\n"
        "lang6=Never\n[Deutsch]\n_newgame=Neues Spiel\nmiFileCaption=&Datei\n";
    MakeWindow(FolderWithLanguages(langCfg));
    EXPECT_EQ(Languages(),
              QStringList({"deutsch", "Deutsch*", QString::fromUtf8("Français && Co")}));
    EXPECT_EQ(form->Item("miFile")->text(), "&Datei");
    EXPECT_EQ(form->Item("miNew")->text(), "????");
    LanguageItem("deutsch")->trigger();
    EXPECT_EQ(form->Item("miFile")->text(), "&Datei");  // same section
    EXPECT_FALSE(ItemEnabled("miHelp"));                // but not exactly "Deutsch"
    LanguageItem(QString::fromUtf8("Français & Co"))->trigger();
    EXPECT_EQ(form->languageName,
              "Fran\xC3\xA7"
              "ais & Co");
    EXPECT_EQ(form->Item("miFile")->text(), "????");

    // Without lang.cfg: the texts built into the program, and a message that names it.
    form.reset();
    QFile::remove(IniPath());  // back to "Deutsch"
    const QString bare = tempDir.path() + "/bare";
    QDir().mkpath(bare);
    ownLanguageFile = false;
    seam.messages.clear();
    MakeWindow(bare);
    EXPECT_EQ(Languages(), QStringList({"Deutsch*", "English"}));
    EXPECT_EQ(form->Item("miNew")->text(), "&neues Spiel");
    ASSERT_FALSE(seam.messages.empty());
    EXPECT_TRUE(seam.messages[0].text.contains(bare + "/lang.cfg fehlt"))
        << seam.messages[0].text.toStdString();
}

// Without a settings file the window starts in the desktop's language when lang.cfg has
// it; a language named in the settings file holds whatever the desktop says.
TEST_F(SettingsWindowTest, TheDesktopsLanguageUnlessTheSettingsNameOne) {
    std::map<QByteArray, std::optional<QByteArray>> saved;
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        saved[name] = qEnvironmentVariableIsSet(name) ? std::optional(qgetenv(name)) : std::nullopt;
        qunsetenv(name);
    }
    const struct {
        const char* lang;
        QByteArray settings;
        const char* language;
        const char* fileMenu;
    } cases[] = {
        {"en_US.UTF-8", "", "English", "&File"},
        {"de_DE.UTF-8", "", "Deutsch", "&Datei"},
        {"fr_FR.UTF-8", "", "Deutsch", "&Datei"},
        {"en_US.UTF-8", "[Allgemein]\nSprache=Deutsch\n", "Deutsch", "&Datei"},
        {"de_DE.UTF-8", "[Allgemein]\nSprache=English\n", "English", "&File"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + " " + c.settings.toStdString());
        qputenv("LANG", c.lang);
        form.reset();  // which saves its settings at the end
        QFile::remove(IniPath());
        if (!c.settings.isEmpty()) WriteIni(c.settings);
        MakeWindow();
        EXPECT_EQ(form->languageName, c.language);
        EXPECT_EQ(form->Item("miFile")->text(), c.fileMenu);
    }
    for (const auto& [name, value] : saved) {
        if (value)
            qputenv(name.constData(), *value);
        else
            qunsetenv(name.constData());
    }
}

TEST_F(SettingsWindowTest, ALanguageThatLangCfgLacksShowsTheDeutschTexts) {
    for (const char* name : {"Klingonisch", "", "languages"}) {
        SCOPED_TRACE(name);
        WriteIni(QByteArray("[Allgemein]\nSprache=") + name + "\n");
        MakeWindow();
        EXPECT_EQ(form->languageName, "Deutsch");
        EXPECT_EQ(form->Item("miBack")->text(), QString::fromUtf8("Zug &zurücknehmen"));
        EXPECT_EQ(Label("lblOnMove")->text(), "am Zuge");
        EXPECT_EQ(Languages(), QStringList({"Deutsch*", "English"}));
        EXPECT_TRUE(ItemEnabled("miHelp"));
        // The list leads on to the other languages.
        LanguageItem("English")->trigger();
        EXPECT_EQ(form->Item("miBack")->text(), "&Take back move");
    }
    // Names are compared without case, as sections are.
    WriteIni("[Allgemein]\nSprache=ENGLISH\n");
    MakeWindow();
    EXPECT_EQ(form->Item("miBack")->text(), "&Take back move");
    // Without a Deutsch section the first listed language that has one.
    MakeWindow(
        FolderWithLanguages("[languages]\nlang1=Nix\nlang2=Zwei\n[Zwei]\nmiFileCaption=&Two\n"));
    EXPECT_EQ(form->languageName, "Zwei");
    EXPECT_EQ(form->Item("miFile")->text(), "&Two");
}

TEST_F(SettingsWindowTest, TimePanelTypingStepsAndUnits) {
    QLineEdit* sec = form->findChild<QLineEdit*>("edtSec");
    sec->setFocus();
    sec->selectAll();
    QTest::keyClick(sec, Qt::Key_Backspace);
    EXPECT_EQ(sec->text(), "0");
    EXPECT_EQ(sec->selectedText(), "0");
    QTest::keyClicks(sec, "x7-5");  // only digits arrive
    EXPECT_EQ(Clock(), "00:01:15");
    EXPECT_EQ(form->timePerMoveMs, 75000u);

    UpDown* spin = form->findChild<UpDown*>("spnSec");
    form->findChild<QLineEdit*>("edtMin")->setText("00");
    sec->setText("59");
    spin->Step(1);
    EXPECT_EQ(Clock(), "00:01:00");  // the arrows always write two digits
    emit spin->released();
    EXPECT_EQ(Clock(), "00:01:00");

    // The minutes as the unit: highlighted, stepped; the seconds keep their value.
    const QColor tip = sec->palette().color(QPalette::Base);
    EXPECT_TRUE(Trigger("miMin"));
    QLineEdit* min = form->findChild<QLineEdit*>("edtMin");
    EXPECT_EQ(min->palette().color(QPalette::Base), tip);
    EXPECT_NE(sec->palette().color(QPalette::Base), tip);
    spin->Step(-1);
    EXPECT_EQ(Clock(), "00:00:00");
    spin->Step(-1);
    EXPECT_EQ(Clock(), "00:59:00");
    EXPECT_EQ(form->timePerMoveMs, 59u * 60000);
}

TEST_F(SettingsWindowTest, ReturnOrEnterEndsTheTimeEntryAndGivesTheKeysBackToTheBoard) {
    QLineEdit* keys = form->findChild<QLineEdit*>("edtFocus");
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    const struct {
        const char* field;
        Qt::Key key;
        const char* clock;
    } cases[] = {{"edtSec", Qt::Key_Return, "00:00:05"},
                 {"edtMin", Qt::Key_Enter, "00:05:05"},
                 {"edtHour", Qt::Key_Return, "05:05:05"}};
    int moves = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        QLineEdit* field = form->findChild<QLineEdit*>(c.field);
        field->setFocus();
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Backspace);
        QTest::keyClicks(field, "5");
        ASSERT_EQ(QApplication::focusWidget(), field);
        QTest::keyClick(field, c.key);
        EXPECT_EQ(Clock(), c.clock);  // padded to two digits
        EXPECT_EQ(QApplication::focusWidget(), keys);
        // The board's keys work at once: a move in the two-persons mode, and no digit
        // lands in the field.
        PlayTwoPersons("4");
        EXPECT_EQ(form->GamePosition().moveCount, ++moves);
        EXPECT_EQ(Clock(), c.clock);
    }
}

TEST_F(SettingsWindowTest, HelpOpensItsTopicsOnlyInGerman) {
    Tmainform::Options options;
    options.seam = &seam;
    options.hashIndex = 16;
    options.settingsFile = IniPath();
    options.helpFile = QCoreApplication::applicationDirPath() + "/Trevalk.hlp";
    form = std::make_unique<Tmainform>(options);
    form->show();
    EXPECT_TRUE(Trigger("miHelp"));
    EXPECT_TRUE(form->Help()->isVisible());
    EXPECT_EQ(form->Help()->Topic(), "Inhalt");
    EXPECT_TRUE(form->Help()->Browser()->toPlainText().contains("Zeit pro Zug"));
    form->Help()->hide();

    QLineEdit* min = form->findChild<QLineEdit*>("edtMin");
    min->setFocus();
    QTest::keyClick(min, Qt::Key_F1);
    EXPECT_TRUE(form->Help()->isVisible());
    EXPECT_EQ(form->Help()->Topic(), "6");

    ClickButton("btnHelp");
    EXPECT_EQ(form->Help()->Topic(), "Inhalt");

    // The default help file is the program's name with ".hlp"; a missing file shows nothing.
    MakeWindow();
    EXPECT_TRUE(form->HelpFile().endsWith("/settings_window_tests.hlp"));
    EXPECT_TRUE(Trigger("miHelp"));
    EXPECT_FALSE(form->Help()->isVisible());
}

TEST_F(SettingsWindowTest, EnglishHelpAndTheInformationPageInTheHelpWindow) {
    // A language's HelpFile names its help beside the program's help file.
    const QString folder = FolderWithLanguages(
        "[languages]\nlang1=Deutsch\nlang2=English\n[Deutsch]\nHelpTitle=Hilfe\n"
        "[English]\nHelpFile=../escape/English.hlp\nHelpTitle=Help\n");
    Tmainform::Options options;
    options.seam = &seam;
    options.hashIndex = 16;
    options.folder = folder;
    options.settingsFile = IniPath();
    options.helpFile = folder + "/Trevalk.hlp";
    options.checkLanguageFile = false;
    QFile english(folder + "/English.hlp");  // only the file name counts
    ASSERT_TRUE(english.open(QIODevice::WriteOnly));
    english.write(
        "<html><body><a name=\"Inhalt\"></a><h1>Contents</h1><a name=\"6\"></a>"
        "<p>Time per move</p></body></html>");
    english.close();
    form = std::make_unique<Tmainform>(options);
    form->show();
    LanguageItem("English")->trigger();
    EXPECT_TRUE(ItemEnabled("miHelp"));
    EXPECT_TRUE(Trigger("miHelp"));
    EXPECT_TRUE(form->Help()->isVisible());
    EXPECT_EQ(form->Help()->windowTitle(), "Help");
    EXPECT_TRUE(form->Help()->Browser()->toPlainText().contains("Time per move"));

    // The web-page item and the information window's link show the information page (not
    // the developers' README) in the help window; nothing goes to the desktop.
    QFile page(folder + "/Trevalk-Info.html");
    ASSERT_TRUE(page.open(QIODevice::WriteOnly));
    page.write(
        "<html><body><h1>Trevalk</h1><p>Plays Connect Four. GPL-3.0-or-later</p></body></html>");
    page.close();
    form->Help()->hide();
    EXPECT_TRUE(Trigger("miTrevalkWebsite"));
    EXPECT_TRUE(form->Help()->isVisible());
    EXPECT_TRUE(form->Help()->Browser()->toPlainText().contains("Plays Connect Four"));
    form->Help()->hide();
    form->AboutBox()->ManualClick();
    EXPECT_TRUE(form->Help()->isVisible());
    EXPECT_TRUE(seam.openedUrls.empty());

    // F1 opens the help's contents.
    form->Help()->hide();
    QApplication::setActiveWindow(form.get());
    QWidget* focus = QApplication::focusWidget();
    QTest::keyClick(focus != nullptr ? focus : form.get(), Qt::Key_F1);
    EXPECT_TRUE(form->Help()->isVisible());
    EXPECT_EQ(form->Help()->Topic(), "Inhalt");

    // Without its file the language offers no help.
    ASSERT_TRUE(QFile::remove(folder + "/English.hlp"));
    LanguageItem("English")->trigger();
    EXPECT_FALSE(ItemEnabled("miHelp"));
}

}  // namespace
}  // namespace trevalk::testing
