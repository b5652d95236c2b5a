// Where the programs look for their data files and keep the settings file: beside the
// program (a build folder), or installed with the data in <prefix>/share/trevalk and the
// settings under the XDG configuration folder.
#include "control/filelocations.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace trevalk::testing {
namespace {

namespace fs = std::filesystem;

class FileLocationsTest : public ::testing::Test {
  protected:
    // Each test gets its own folder under the system temporary folder, named after the random seed
    // and the test, so tests and runs do not share files.
    void SetUp() override {
        root = fs::temp_directory_path() /
               ("trevalk-locations-" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears anything an earlier run left under the same name before the two layout folders
        // are made.
        fs::remove_all(root);
        fs::create_directories(root / "prefix/bin");
        fs::create_directories(root / "prefix/share/trevalk");
    }
    void TearDown() override { fs::remove_all(root); }

    // Writes a one-line file; the cases use it as lang.cfg, the marker that a folder holds the
    // data.
    static void Touch(const fs::path& file) { std::ofstream(file) << "[languages]\n"; }

    fs::path root;
};

TEST_F(FileLocationsTest, DataAndSettingsByLayoutWritabilityAndEnvironment) {
    struct Case {
        const char* name;
        bool dataBeside;     // lang.cfg beside the program
        bool dataInstalled;  // lang.cfg in ../share/trevalk
        bool writable;       // the program's folder
        const char* configHome;
        const char* home;
        const char* dataFolder;    // relative to root
        const char* settingsFile;  // relative to root unless absolute; "" none
    };
    // The settings file follows the data: beside the program when that folder is writable;
    // otherwise under an absolute XDG_CONFIG_HOME; otherwise under home's .config; otherwise none.
    // For example, in "installed, no XDG_CONFIG_HOME" there is no data beside the program and home
    // is /home/u, so the settings go to /home/u/.config/Trevalk/Trevalk.INI.
    const Case cases[] = {
        {"build folder", true, false, true, "/cfg", "/home/u", "prefix/bin",
         "prefix/bin/Trevalk.INI"},
        {"build folder wins over an installation", true, true, true, "", "/home/u", "prefix/bin",
         "prefix/bin/Trevalk.INI"},
        {"read-only folder with its data", true, false, false, "/cfg", "/home/u", "prefix/bin",
         "/cfg/Trevalk/Trevalk.INI"},
        {"installed, also when the folder is writable (root)", false, true, true, "/cfg", "/home/u",
         "prefix/share/trevalk", "/cfg/Trevalk/Trevalk.INI"},
        {"installed, no XDG_CONFIG_HOME", false, true, false, "", "/home/u", "prefix/share/trevalk",
         "/home/u/.config/Trevalk/Trevalk.INI"},
        {"installed, relative XDG_CONFIG_HOME is ignored", false, true, false, "cfg", "/home/u",
         "prefix/share/trevalk", "/home/u/.config/Trevalk/Trevalk.INI"},
        {"installed, no place for settings", false, true, false, "", "", "prefix/share/trevalk",
         ""},
        {"no data anywhere: the program's folder", false, false, true, "/cfg", "/home/u",
         "prefix/bin", "prefix/bin/Trevalk.INI"},
    };
    for (const Case& tc : cases) {
        SCOPED_TRACE(tc.name);
        // Both markers are removed before each case, so files from the previous case cannot decide
        // this one.
        fs::remove(root / "prefix/bin/lang.cfg");
        fs::remove(root / "prefix/share/trevalk/lang.cfg");
        if (tc.dataBeside) Touch(root / "prefix/bin/lang.cfg");
        if (tc.dataInstalled) Touch(root / "prefix/share/trevalk/lang.cfg");
        // The program sits in prefix/bin, so the relative "../share/trevalk" points at
        // prefix/share/trevalk.
        const FileLocations found = LocateFiles(root / "prefix/bin/Trevalk", "../share/trevalk",
                                                tc.configHome, tc.home, tc.writable);
        EXPECT_EQ(found.dataFolder, root / tc.dataFolder);
        // Installed is expected exactly when the data was not found beside the program.
        EXPECT_EQ(found.installed, std::string(tc.dataFolder) != "prefix/bin");
        EXPECT_EQ(found.helpFile, root / tc.dataFolder / "Trevalk.hlp");
        // An empty expected path means no settings file; absolute paths such as /cfg are compared
        // as they stand, and relative ones are joined to root.
        const fs::path expected = tc.settingsFile;
        if (expected.empty()) {
            EXPECT_TRUE(found.settingsFile.empty()) << found.settingsFile;
        } else {
            EXPECT_EQ(found.settingsFile, expected.is_absolute() ? expected : root / expected);
        }
    }
}

TEST_F(FileLocationsTest, SettingsAndHelpFilesCarryTheProgramsName) {
    Touch(root / "prefix/bin/lang.cfg");
    // With the program named trevalk-test.bin, the ".bin" is dropped and the settings and help
    // files take the "trevalk-test" stem.
    const FileLocations found =
        LocateFiles(root / "prefix/bin/trevalk-test.bin", "../share/trevalk", "", "/h", true);
    EXPECT_EQ(found.settingsFile, root / "prefix/bin/trevalk-test.INI");
    EXPECT_EQ(found.helpFile, root / "prefix/bin/trevalk-test.hlp");
}

TEST_F(FileLocationsTest, TheRunningProgramIsFound) {
    // The test binary is expected to be named control_tests, so this checks that the running
    // executable itself is found.
    const fs::path program = ProgramFile();
    EXPECT_TRUE(program.is_absolute());
    EXPECT_EQ(program.filename(), "control_tests");
}

}  // namespace
}  // namespace trevalk::testing
