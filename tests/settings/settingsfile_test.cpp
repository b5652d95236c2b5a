// The settings file: defaults, the round trip, damaged files and what a write keeps.
#include "settings/settingsfile.h"

#include <gtest/gtest.h>

#include <filesystem>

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
    ASSERT_TRUE(WriteSettings(PathOf("Trevalk.INI"), s));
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
    ASSERT_TRUE(KeepSaveOnExitOff(PathOf("Trevalk.INI")));
    EXPECT_EQ(ReadFile("Trevalk.INI"), "; notes\r\n[Allgemein]\r\nSaveOnExit=0\r\nBuch=0\r\n");
    EXPECT_FALSE(ReadSettings(PathOf("Trevalk.INI")).saveOnExit);
    ASSERT_TRUE(KeepSaveOnExitOff(PathOf("missing.INI")));
    EXPECT_EQ(ReadFile("missing.INI"), "[Allgemein]\nSaveOnExit=0\n");
    std::filesystem::create_directory(PathOf("folder.INI"));  // there, but not a file
    EXPECT_FALSE(KeepSaveOnExitOff(PathOf("folder.INI")));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("folder.INI")));
}

TEST_F(SettingsFileTest, SavingKeepsMemTestAndEveryUnknownLine) {
    WriteFile(
        "Trevalk.INI",
        "; my notes\r\n[Allgemein]\r\nMemTest=0\r\nFarbe=blau\r\nbuch=1\r\n[Extra]\r\nx=1\r\n");
    StoredSettings s;
    s.book = false;
    ASSERT_TRUE(WriteSettings(PathOf("Trevalk.INI"), s));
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
        ASSERT_TRUE(WriteSettings(PathOf("Trevalk.INI"), s));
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
    EXPECT_FALSE(WriteSettings(PathOf("dir.INI"), StoredSettings{}));
    EXPECT_TRUE(std::filesystem::is_directory(PathOf("dir.INI")));
    // A folder that cannot be written.
    if (::geteuid() != 0) {
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
        EXPECT_FALSE(WriteSettings(PathOf("Trevalk.INI"), StoredSettings{}));
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile("Trevalk.INI"), "[Zeit]\nStunden=05\n");
    }
}

TEST(HashIndexTest, ZeroMeansTheDefaultAndOthersAreBroughtIntoRange) {
    const struct {
        int32_t stored, used;
    } cases[] = {{0, 21}, {16, 16}, {26, 26}, {19, 19}, {15, 16}, {-4, 16}, {27, 26}, {1000, 26}};
    for (const auto& c : cases) EXPECT_EQ(EffectiveHashIndex(c.stored), c.used) << c.stored;
}

}  // namespace
}  // namespace trevalk
