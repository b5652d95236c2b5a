// The settings file: defaults, the round trip, damaged files and what a write keeps.
#include "settings/settingsfile.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "settings_test_support.h"

namespace trevalk {
namespace {

using SettingsFileTest = testing::TempFolderTest;

void ExpectDefaults(const StoredSettings& s) {
    EXPECT_EQ(s.hours, "00");
    EXPECT_EQ(s.minutes, "00");
    EXPECT_EQ(s.seconds, "10");
    EXPECT_FALSE(s.noTimeLimit);
    EXPECT_EQ(EffectiveHashIndex(s.hashIndex), kDefaultHashIndex);
    EXPECT_TRUE(s.book);
    EXPECT_TRUE(s.saveOnExit);
    EXPECT_TRUE(s.memTest);
    EXPECT_EQ(s.language, "Deutsch");
    EXPECT_EQ(s.selectivity, 0);
    EXPECT_TRUE(s.fallingDiscs);
    EXPECT_FALSE(s.highContrast);
}

TEST_F(SettingsFileTest, MissingOrDamagedFileGivesTheDefaults) {
    ExpectDefaults(ReadSettings(PathOf("Trevalk.INI")));
    WriteFile("Trevalk.INI",
              "[Allgemein]\nHashIndex=zwanzig\nBuch=ja\nSaveOnExit=\nMemTest=1x\nSelektiv=3.5\n"
              "FallendeSteine=nein\nHoherKontrast=2x\n"
              "[Zeit\ngarbage \x01\xFF\n");
    ExpectDefaults(ReadSettings(PathOf("Trevalk.INI")));
    std::filesystem::create_directory(PathOf("folder.INI"));  // unreadable as a file
    ExpectDefaults(ReadSettings(PathOf("folder.INI")));
}

TEST_F(SettingsFileTest, WritesEveryKeyInOrderAndReadsThemBack) {
    StoredSettings s;
    s.hours = "01";
    s.minutes = "02";
    s.seconds = "03";
    s.noTimeLimit = true;
    s.hashIndex = 18;
    s.book = false;
    s.saveOnExit = false;
    s.memTest = false;  // never written
    s.language = "English";
    s.selectivity = 7;
    s.exactScores = true;
    s.fallingDiscs = false;
    s.highContrast = true;
    s.level = 2;
    s.alwaysRate = true;
    ASSERT_EQ(WriteSettings(PathOf("Trevalk.INI"), s), FileStatus::Ok);
    EXPECT_EQ(ReadFile("Trevalk.INI"),
              "[Zeit]\nStunden=01\nMinuten=02\nSekunden=03\nunendlich=1\n"
              "[Allgemein]\nBuch=0\nSaveOnExit=0\nHashIndex=18\nSelektiv=7\nSprache=English\n"
              "Exakt=1\nFallendeSteine=0\nHoherKontrast=1\nSpielstaerke=2\nBewertungImmer=1\n");
    StoredSettings back = ReadSettings(PathOf("Trevalk.INI"));
    back.memTest = false;
    EXPECT_EQ(back.hours, "01");
    EXPECT_EQ(back.seconds, "03");
    EXPECT_TRUE(back.noTimeLimit);
    EXPECT_EQ(back.hashIndex, 18);
    EXPECT_FALSE(back.book);
    EXPECT_FALSE(back.saveOnExit);
    EXPECT_EQ(back.language, "English");
    EXPECT_EQ(back.selectivity, 7);
    EXPECT_TRUE(back.exactScores);
    EXPECT_FALSE(back.fallingDiscs);
    EXPECT_TRUE(back.highContrast);
    EXPECT_EQ(back.level, 2);
    EXPECT_TRUE(back.alwaysRate);
}

TEST_F(SettingsFileTest, SelectivityIsBroughtIntoTheMenusRange) {
    const struct {
        const char* value;
        int32_t read;
    } cases[] = {{"0", 0}, {"8", 8}, {"9", 8}, {"42", 8}, {"-1", 0}, {"-2147483648", 0}};
    for (const auto& c : cases) {
        WriteFile("Trevalk.INI", std::string("[Allgemein]\nSelektiv=") + c.value + "\n");
        EXPECT_EQ(ReadSettings(PathOf("Trevalk.INI")).selectivity, c.read) << c.value;
    }
}

TEST_F(SettingsFileTest, TurningSaveOnExitOffChangesOnlyThatKey) {
    WriteFile("Trevalk.INI", "; notes\r\n[Allgemein]\r\nSaveOnExit=1\r\nBuch=0\r\n");
    ASSERT_EQ(KeepSaveOnExitOff(PathOf("Trevalk.INI")), FileStatus::Ok);
    EXPECT_EQ(ReadFile("Trevalk.INI"), "; notes\r\n[Allgemein]\r\nSaveOnExit=0\r\nBuch=0\r\n");
    EXPECT_FALSE(ReadSettings(PathOf("Trevalk.INI")).saveOnExit);
    ASSERT_EQ(KeepSaveOnExitOff(PathOf("missing.INI")), FileStatus::Ok);
    EXPECT_EQ(ReadFile("missing.INI"), "[Allgemein]\nSaveOnExit=0\n");
    std::filesystem::create_directory(PathOf("folder.INI"));  // there, but not a file
    EXPECT_NE(KeepSaveOnExitOff(PathOf("folder.INI")), FileStatus::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.INI")));
}

TEST_F(SettingsFileTest, SavingKeepsMemTestAndEveryUnknownLine) {
    WriteFile(
        "Trevalk.INI",
        "; my notes\r\n[Allgemein]\r\nMemTest=0\r\nFarbe=blau\r\nbuch=1\r\n[Extra]\r\nx=1\r\n");
    StoredSettings s;
    s.book = false;
    ASSERT_EQ(WriteSettings(PathOf("Trevalk.INI"), s), FileStatus::Ok);
    const std::string text = ReadFile("Trevalk.INI");
    EXPECT_EQ(text.rfind("; my notes\r\n[Allgemein]\r\nMemTest=0\r\nFarbe=blau\r\nBuch=0\r\n", 0),
              0u)
        << text;
    EXPECT_NE(text.find("[Extra]\r\nx=1\r\n"), std::string::npos) << text;
    EXPECT_FALSE(ReadSettings(PathOf("Trevalk.INI")).memTest);
}

// Files as editors and accidents leave them: what a save writes is what the next start
// reads, and the lines around it stay as they were.
TEST_F(SettingsFileTest, ASavedValueIsReadBackWhateverTheLineModel) {
    using namespace std::string_literals;
    const struct {
        std::string before;
        std::string after;  // the file after saving hours "07" and selectivity 3
    } cases[] = {
        {"\xEF\xBB\xBF[Zeit]\nStunden=05\n",  // UTF-8 with a byte-order mark
         "\xEF\xBB\xBF[Zeit]\nStunden=07\nMinuten=00\nSekunden=10\nunendlich=0\n[Allgemein]\n"
         "Buch=1\nSaveOnExit=1\nHashIndex=0\nSelektiv=3\nSprache=Deutsch\nExakt=0\n"
         "FallendeSteine=1\nHoherKontrast=0\nSpielstaerke=0\nBewertungImmer=0\n"},
        {"[Allgemein]\nMemTest=0\rSelektiv=2\rBuch=0\n",  // lone CR line ends are kept
         "[Allgemein]\nMemTest=0\rSelektiv=3\rBuch=0\nSaveOnExit=1\nHashIndex=0\nSprache="
         "Deutsch\nExakt=0\n"
         "FallendeSteine=1\nHoherKontrast=0\nSpielstaerke=0\nBewertungImmer=0\n"
         "[Zeit]\nStunden=07\nMinuten=00\nSekunden=10\nunendlich=0\n"},
        {"[Allgemein]\n\0\nSelektiv=2\n"s,  // a NUL byte is part of its line
         "[Allgemein]\n\0\nSelektiv=3\nBuch=1\nSaveOnExit=1\nHashIndex=0\nSprache=Deutsch\nExakt="
         "0\n"
         "FallendeSteine=1\nHoherKontrast=0\nSpielstaerke=0\nBewertungImmer=0\n"
         "[Zeit]\nStunden=07\nMinuten=00\nSekunden=10\nunendlich=0\n"s},
        {"[Allgemein]\n[x\nSelektiv=2",  // "[" without "]" starts no section
         "[Allgemein]\n[x\nSelektiv=3\nBuch=1\nSaveOnExit=1\nHashIndex=0\nSprache=Deutsch\nExakt="
         "0\n"
         "FallendeSteine=1\nHoherKontrast=0\nSpielstaerke=0\nBewertungImmer=0\n"
         "[Zeit]\nStunden=07\nMinuten=00\nSekunden=10\nunendlich=0\n"},
    };
    for (const auto& c : cases) {
        WriteFile("Trevalk.INI", c.before);
        StoredSettings s = ReadSettings(PathOf("Trevalk.INI"));
        EXPECT_EQ(s.selectivity, c.before.find("Selektiv=2") == std::string::npos ? 0 : 2);
        s.hours = "07";
        s.selectivity = 3;
        ASSERT_EQ(WriteSettings(PathOf("Trevalk.INI"), s), FileStatus::Ok);
        EXPECT_EQ(ReadFile("Trevalk.INI"), c.after);
        const StoredSettings back = ReadSettings(PathOf("Trevalk.INI"));
        EXPECT_EQ(back.hours, "07");
        EXPECT_EQ(back.selectivity, 3);
        EXPECT_EQ(back.memTest, c.before.find("MemTest=0") == std::string::npos);
    }
}

TEST_F(SettingsFileTest, AFailedWriteLeavesTheOldFile) {
    WriteFile("Trevalk.INI", "[Zeit]\nStunden=05\n");
    // The settings path is taken by a folder: nothing can be written, nothing breaks.
    std::filesystem::create_directory(PathOf("dir.INI"));
    EXPECT_NE(WriteSettings(PathOf("dir.INI"), StoredSettings{}), FileStatus::Ok);
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("dir.INI")));
    // A folder that cannot be written.
    if (::geteuid() != 0) {
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_NE(WriteSettings(PathOf("Trevalk.INI"), StoredSettings{}), FileStatus::Ok);
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile("Trevalk.INI"), "[Zeit]\nStunden=05\n");
    }
}

// Only a regular file is read or replaced: a FIFO in the settings file's place gives the
// defaults at once (no wait for a writer) and is left as it is, as a folder is.
TEST_F(SettingsFileTest, AFifoOrFolderIsNeitherWaitedOnNorReplaced) {
    ASSERT_EQ(::mkfifo(PathOf("fifo.INI").c_str(), 0644), 0);
    std::filesystem::create_directory(PathOf("folder.INI"));
    for (const char* name : {"fifo.INI", "folder.INI"}) {
        SCOPED_TRACE(name);
        ExpectDefaults(ReadSettings(PathOf(name)));
        EXPECT_EQ(WriteSettings(PathOf(name), StoredSettings{}), FileStatus::NotRegular);
        EXPECT_EQ(KeepSaveOnExitOff(PathOf(name)), FileStatus::NotRegular);
    }
    EXPECT_TRUE(std::filesystem::is_fifo(PathOf("fifo.INI")));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.INI")));
}

// A save keeps the file's permissions and writes through a symbolic link to its target; a
// file without write permission (also for root) is left alone.
TEST_F(SettingsFileTest, ASaveKeepsModeAndLinkAndLeavesAReadOnlyFileAlone) {
    namespace fs = std::filesystem;
    StoredSettings s;
    s.seconds = "42";
    for (const fs::perms mode : {fs::perms(0600), fs::perms(0640), fs::perms(0664)}) {
        WriteFile("Trevalk.INI", "[Zeit]\nSekunden=05\n");
        fs::permissions(PathOf("Trevalk.INI"), mode);
        ASSERT_EQ(WriteSettings(PathOf("Trevalk.INI"), s), FileStatus::Ok);
        EXPECT_EQ(fs::status(PathOf("Trevalk.INI")).permissions(), mode);
        EXPECT_EQ(ReadSettings(PathOf("Trevalk.INI")).seconds, "42");
    }

    fs::create_directory(PathOf("real"));
    WriteFile("real/Trevalk.INI", "; mine\n");
    fs::create_symlink("real/Trevalk.INI", PathOf("link.INI"));
    ASSERT_EQ(WriteSettings(PathOf("link.INI"), s), FileStatus::Ok);
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(PathOf("link.INI"))));
    EXPECT_EQ(ReadFile("real/Trevalk.INI").rfind("; mine\n[Zeit]\n", 0), 0u);
    EXPECT_FALSE(fs::exists(PathOf("link.INI.tmp")));

    WriteFile("locked.INI", "[Zeit]\nSekunden=05\n");
    fs::permissions(PathOf("locked.INI"), fs::perms(0444));
    EXPECT_EQ(WriteSettings(PathOf("locked.INI"), s), FileStatus::ReadOnly);
    EXPECT_EQ(KeepSaveOnExitOff(PathOf("locked.INI")), FileStatus::ReadOnly);
    EXPECT_EQ(ReadFile("locked.INI"), "[Zeit]\nSekunden=05\n");
    EXPECT_EQ(fs::status(PathOf("locked.INI")).permissions(), fs::perms(0444));
}

// A full disk: on a small tmpfs (where the test may mount one) the save fails, says so,
// and leaves the old file and no temporary file behind.
TEST_F(SettingsFileTest, ASaveOnAFullDiskFailsAndKeepsTheOldFile) {
    const std::string disk = PathOf("disk");
    std::filesystem::create_directory(disk);
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "cannot mount a tmpfs here (needs root)";
    const std::string ini = disk + "/Trevalk.INI";
    std::ofstream(ini) << "[Zeit]\nSekunden=05\n";
    {
        // Fill the rest of the disk.
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'x');
        for (int i = 0; i < 64 && filler; ++i) filler << block << std::flush;
    }
    StoredSettings s;
    s.seconds = "42";
    const FileStatus saved = WriteSettings(ini, s);
    std::ifstream in(ini);
    std::ostringstream text;
    text << in.rdbuf();
    const bool temporaryLeft = std::filesystem::exists(ini + ".tmp");
    ::umount2(disk.c_str(), MNT_DETACH);
    EXPECT_EQ(saved, FileStatus::Failed);
    EXPECT_EQ(text.str(), "[Zeit]\nSekunden=05\n");
    EXPECT_FALSE(temporaryLeft);
}

// A file in Windows-1252 is written back in it: a language name with an accented letter
// reads back the same, and the bytes of the other lines stay.
TEST_F(SettingsFileTest, AWindows1252FileKeepsItsEncodingThroughASave) {
    WriteFile("Trevalk.INI",
              "; r\xE9glages\n[Allgemein]\nSprache=Fran\xE7"
              "ais\n");
    StoredSettings s = ReadSettings(PathOf("Trevalk.INI"));
    EXPECT_EQ(s.language,
              "Fran\xC3\xA7"
              "ais");
    EXPECT_TRUE(s.languageNamed);
    s.seconds = "42";
    ASSERT_EQ(WriteSettings(PathOf("Trevalk.INI"), s), FileStatus::Ok);
    const std::string bytes = ReadFile("Trevalk.INI");
    EXPECT_EQ(bytes.rfind("; r\xE9glages\n[Allgemein]\nSprache=Fran\xE7"
                          "ais\n",
                          0),
              0u)
        << bytes;
    EXPECT_EQ(ReadSettings(PathOf("Trevalk.INI")).language, s.language);
    EXPECT_FALSE(ReadSettings(PathOf("missing.INI")).languageNamed);
}

TEST(HashIndexTest, ZeroMeansTheDefaultAndOthersAreBroughtIntoRange) {
    const struct {
        int32_t stored, used;
    } cases[] = {{0, 21}, {16, 16}, {26, 26}, {19, 19}, {15, 16}, {-4, 16}, {27, 26}, {1000, 26}};
    for (const auto& c : cases) EXPECT_EQ(EffectiveHashIndex(c.stored), c.used) << c.stored;
}

}  // namespace
}  // namespace trevalk
