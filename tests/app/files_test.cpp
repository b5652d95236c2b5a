// The window's command line, its pictures at twice the size for high-resolution screens,
// and the settings file in a folder that does not exist yet (~/.config/Trevalk).
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include "app/commandline.h"
#include "app/pictures.h"
#include "app_test_support.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

// Each case feeds ParseWindowArguments one argument list and checks the flags, the position file,
// the screenshot name and the error. The cases show that parsing goes on past an error: "--bogus
// --help" still sets help, and "-platform offscreen --version" still answers the version while
// "offscreen" is taken as the file.
TEST(WindowCommandLineTest, OptionsFileAndErrors) {
    struct Case {
        std::vector<std::string> arguments;
        bool help, version;
        const char* file;
        const char* screenshot;
        const char* error;  // a part of the message; "" for none
    };
    const Case cases[] = {
        {{}, false, false, "", "", ""},
        {{"game.4gp"}, false, false, "game.4gp", "", ""},
        {{"--screenshot", "w.png", "game.4gp"}, false, false, "game.4gp", "w.png", ""},
        {{"--", "-odd.4gp"}, false, false, "-odd.4gp", "", ""},
        {{"-"}, false, false, "-", "", ""},
        {{"--help"}, true, false, "", "", ""},
        {{"-v"}, false, true, "", "", ""},
        // Before the toolkit takes out its options they look wrong, yet --version answers.
        {{"-platform", "offscreen", "--version"},
         false,
         true,
         "offscreen",
         "",
         "unknown option -platform"},
        {{"--bogus", "--help"}, true, false, "", "", "unknown option --bogus"},
        {{"a.4gp", "b.4gp"}, false, false, "a.4gp", "", "only one position file"},
        {{"--screenshot"}, false, false, "", "", "--screenshot needs"},
        {{""}, false, false, "", "", "name is empty"},
    };
    for (const Case& tc : cases) {
        const WindowArguments parsed = ParseWindowArguments(tc.arguments);
        const std::string line = ::testing::PrintToString(tc.arguments);
        EXPECT_EQ(parsed.help, tc.help) << line;
        EXPECT_EQ(parsed.version, tc.version) << line;
        EXPECT_EQ(parsed.positionFile, tc.file) << line;
        EXPECT_EQ(parsed.screenshot, tc.screenshot) << line;
        // An empty fragment means no error may be reported at all; otherwise only the fragment
        // must appear in the message, so the wording around it may change.
        if (tc.error[0] == '\0') {
            EXPECT_EQ(parsed.error, "") << line;
        } else {
            EXPECT_NE(parsed.error.find(tc.error), std::string::npos)
                << line << ": " << parsed.error;
        }
    }
    // The usage text has to name the screenshot option together with its PNG argument.
    EXPECT_NE(WindowUsage().find("--screenshot PNG"), std::string::npos);
}

// At ratio 2.0 the picture has twice the pixels but keeps the plain one's logical size: a 40 by 40
// plain drawing comes back as 80 by 80 at ratio 2, which is still 40 by 40 on the screen.
TEST(PictureTest, TheDrawingAtTwiceTheSizeCoversTheSameLogicalSize) {
    const QString program = QCoreApplication::applicationDirPath() + "/";
    const QPixmap plain = LoadPicture(program, "Red.bmp", 1.0);
    const QPixmap sharp = LoadPicture(program, "Red.bmp", 2.0);
    ASSERT_FALSE(plain.isNull());
    ASSERT_FALSE(sharp.isNull());
    EXPECT_EQ(plain.devicePixelRatio(), 1.0);
    EXPECT_EQ(sharp.devicePixelRatio(), 2.0);
    EXPECT_EQ(sharp.size(), plain.size() * 2);
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(plain.size()));
    // Every picture of the window has its drawing at twice the size.
    for (const QString& name : QDir(program).entryList({"*.bmp", "*.png"})) {
        // Names with "@2x" are themselves the larger drawings, so each is checked only as the
        // partner of its plain file.
        if (name.contains("@2x")) continue;
        const QPixmap one = LoadPicture(program, name, 1.0);
        const QPixmap two = LoadPicture2x(program, name);
        ASSERT_FALSE(two.isNull()) << name.toStdString();
        EXPECT_EQ(two.size(), one.size() * 2) << name.toStdString();
    }
}

// The temporary folder holds only the plain back.bmp. Asking for ratio 2.0 there falls back to
// that drawing at ratio 1.0, LoadPicture2x alone returns null, and a picture that is absent in
// both sizes is null.
TEST(PictureTest, WithoutTheLargerDrawingThePlainOneIsUsed) {
    QTemporaryDir dir;
    const QString folder = dir.path() + "/";
    ASSERT_TRUE(
        QFile::copy(QCoreApplication::applicationDirPath() + "/back.bmp", folder + "back.bmp"));
    const QPixmap picture = LoadPicture(folder, "back.bmp", 2.0);
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.devicePixelRatio(), 1.0);
    EXPECT_TRUE(LoadPicture2x(folder, "back.bmp").isNull());
    EXPECT_TRUE(LoadPicture(folder, "Red.bmp", 2.0).isNull());
}

using CommandLineFileTest = WindowTest;

TEST_F(CommandLineFileTest, APositionFileOpensWithoutADialogAndTheComputerWaits) {
    const QString path = tempDir.path() + "/start.4gp";
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("2443");
    }
    // Person against computer: red, the computer, is to move, and still does not move.
    ASSERT_TRUE(form->Item("miSpRe")->isChecked());
    // The file's contents "2443" load as the moves "443" with red to move. Even in
    // person-against-computer mode the loaded position is left for the person, and no file dialog
    // is asked for.
    form->OpenPositionFile(path);
    EXPECT_EQ(MoveString(*form), "443");
    EXPECT_FALSE(form->GamePosition().yellowToMove);
    EXPECT_EQ(Status(), "Stellung geladen");
    EXPECT_TRUE(seam.filters.empty());  // no dialog
    EXPECT_TRUE(AgreesWithReplay(*form));

    // A file that cannot be read only reports the failure in the status line and keeps the game
    // loaded before.
    form->OpenPositionFile(tempDir.path() + "/missing.4gp");
    EXPECT_EQ(Status(), "Stellung konnte nicht geladen werden");
    EXPECT_EQ(MoveString(*form), "443");
}

// The window is rebuilt with its own options so that its settings file lies in folders under
// tempDir that do not exist yet.
TEST_F(CommandLineFileTest, TheSettingsFolderIsMadeWhenTheSettingsAreSaved) {
    form.reset();
    Tmainform::Options options;
    options.seam = &seam;
    options.hashIndex = 16;
    options.settingsFile = tempDir.path() + "/config/Trevalk/Trevalk.INI";
    form = std::make_unique<Tmainform>(options);
    form->show();
    EXPECT_FALSE(QDir(tempDir.path() + "/config").exists());  // reading makes nothing
    // Saving makes the missing folders as well as the file.
    ASSERT_TRUE(Trigger("miSaveSettings"));
    EXPECT_TRUE(QFile::exists(options.settingsFile));
}

}  // namespace
}  // namespace trevalk::testing
