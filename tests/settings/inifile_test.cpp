// The INI rules on top of SimpleIni: names without case, trimmed and quoted values, the
// length limit, the code page, and writes that keep every other line.
#include <gtest/gtest.h>

#include <filesystem>

#include "inifile.h"
#include "settings_test_support.h"

namespace trevalk {
namespace {

using testing::TempFolderTest;

TEST(IniFileTest, ReadsAsTheWindowsProfileFunctionsDo) {
    IniFile ini;
    ini.LoadText(
        "; comment\r\n[ZEIT]\r\n  stunden =  07  \r\nMinuten=\"  3 \"\r\nempty=\r\n"
        "Sekunden=first\r\nSekunden=second\r\n[Other]\r\nStunden=99\r\n");
    EXPECT_EQ(ini.ReadString("Zeit", "Stunden", "x"), "07");
    EXPECT_EQ(ini.ReadString("zeit", "MINUTEN", "x"), "  3 ");  // quotes keep inner blanks
    EXPECT_EQ(ini.ReadString("Zeit", "empty", "x"), "");
    EXPECT_EQ(ini.ReadString("Zeit", "Sekunden", "x"), "first");
    EXPECT_EQ(ini.ReadString("Zeit", "missing", "x"), "x");
    EXPECT_EQ(ini.ReadString("Nowhere", "Stunden", "x"), "x");

    IniFile longValue;
    longValue.LoadText("[a]\nk=" + std::string(3000, 'v') + "\n");
    EXPECT_EQ(longValue.ReadString("a", "k", "").size(), IniFile::kMaxValueLength);
}

TEST(IniFileTest, NumbersAndBooleansFallBackWhenUnreadable) {
    IniFile ini;
    ini.LoadText("[s]\na=12\nb=-3\nc=12abc\nd=\ne=yes\nf=99999999999\ng=2\nh=0\n");
    const struct {
        const char* key;
        int32_t value;
    } integers[] = {{"a", 12}, {"b", -3}, {"c", 7}, {"d", 7}, {"e", 7}, {"f", 7}, {"zz", 7}};
    for (const auto& c : integers) EXPECT_EQ(ini.ReadInteger("s", c.key, 7), c.value) << c.key;
    EXPECT_TRUE(ini.ReadBool("s", "g", false));
    EXPECT_FALSE(ini.ReadBool("s", "h", true));
    EXPECT_TRUE(ini.ReadBool("s", "e", true));
    EXPECT_FALSE(ini.ReadBool("s", "e", false));
}

TEST(IniFileTest, ReadsWindows1252AndUtf8Alike) {
    IniFile ansi, utf8;
    ansi.LoadText("[Deutsch]\nk=Zug zur\xFC" "cknehmen \x80\n");
    utf8.LoadText("\xEF\xBB\xBF[Deutsch]\nk=Zug zur\xC3\xBC" "cknehmen \xE2\x82\xAC\n");
    EXPECT_EQ(ansi.ReadString("Deutsch", "k", ""), "Zug zur\xC3\xBC" "cknehmen \xE2\x82\xAC");
    EXPECT_EQ(utf8.ReadString("Deutsch", "k", ""), "Zug zur\xC3\xBC" "cknehmen \xE2\x82\xAC");
}

TEST(IniFileTest, WritesChangeOneLineAndKeepTheRest) {
    IniFile ini;
    ini.LoadText("; mine\n[Zeit]\nSTUNDEN = 05\nfoo bar\n\n[Allgemein]\nMemTest=0\nOwn=x\n");
    ini.WriteString("zeit", "Stunden", "07");
    ini.WriteString("Zeit", "Minuten", "30");
    ini.WriteBool("Allgemein", "Buch", false);
    ini.WriteInteger("Neu", "n", 4);
    EXPECT_EQ(ini.Text(),
              "; mine\n[Zeit]\nStunden=07\nfoo bar\nMinuten=30\n\n[Allgemein]\nMemTest=0\n"
              "Own=x\nBuch=0\n[Neu]\nn=4\n");
    EXPECT_EQ(ini.ReadString("Zeit", "Minuten", ""), "30");
}

TEST_F(TempFolderTest, SaveReplacesTheFileWholeOrNotAtAll) {
    IniFile ini;
    EXPECT_FALSE(ini.Load(PathOf("missing.ini")));
    ini.WriteString("a", "k", "v");
    ASSERT_TRUE(ini.Save(PathOf("t.ini")));
    EXPECT_EQ(ReadFile("t.ini"), "[a]\nk=v\n");
    EXPECT_FALSE(std::filesystem::exists(PathOf("t.ini.tmp")));

    // A folder that cannot be written (root may write anyway): the old file stays.
    if (::geteuid() != 0) {
        std::filesystem::permissions(folder, std::filesystem::perms::owner_read |
                                                 std::filesystem::perms::owner_exec);
        ini.WriteString("a", "k", "changed");
        EXPECT_FALSE(ini.Save(PathOf("t.ini")));
        std::filesystem::permissions(folder, std::filesystem::perms::owner_all);
        EXPECT_EQ(ReadFile("t.ini"), "[a]\nk=v\n");
    }
    // The temporary file cannot be made (a folder has its name): no change either.
    std::filesystem::create_directory(PathOf("t.ini.tmp"));
    ini.WriteString("a", "k", "changed");
    EXPECT_FALSE(ini.Save(PathOf("t.ini")));
    EXPECT_EQ(ReadFile("t.ini"), "[a]\nk=v\n");
}

}  // namespace
}  // namespace trevalk
