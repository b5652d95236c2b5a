// The INI rules: names without case, trimmed and quoted values, the
// length limit, the code page, and writes that keep every other line.
#include "settings/inifile.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <set>
#include <string_view>
#include <vector>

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
    ansi.LoadText(
        "[Deutsch]\nk=Zug zur\xFC"
        "cknehmen \x80\n");
    utf8.LoadText(
        "\xEF\xBB\xBF[Deutsch]\nk=Zug zur\xC3\xBC"
        "cknehmen \xE2\x82\xAC\n");
    EXPECT_EQ(ansi.ReadString("Deutsch", "k", ""),
              "Zug zur\xC3\xBC"
              "cknehmen \xE2\x82\xAC");
    EXPECT_EQ(utf8.ReadString("Deutsch", "k", ""),
              "Zug zur\xC3\xBC"
              "cknehmen \xE2\x82\xAC");
}

TEST(IniFileTest, AWindows1252FileStaysSoUnlessAValueNeedsMore) {
    IniFile ini;
    ini.LoadText(
        "[a]\nk=zur\xFC"
        "ck\n");
    ini.WriteString("a", "n", "\xC3\xA4");  // in the code page
    EXPECT_EQ(ini.Text(),
              "[a]\nk=zur\xFC"
              "ck\nn=\xE4\n");
    ini.WriteString("a", "n", "\xCF\x89");  // not in it: the file becomes UTF-8
    IniFile back;
    back.LoadText(ini.Text());
    EXPECT_EQ(back.ReadString("a", "k", ""),
              "zur\xC3\xBC"
              "ck");
    EXPECT_EQ(back.ReadString("a", "n", ""), "\xCF\x89");
}

// A file read as Windows-1252 whose other bytes went away in a save could be read back
// as UTF-8 ("\xDD\x81" is both): then it is written as UTF-8, so every value reads back.
TEST(IniFileTest, AFileThatWouldReadBackAsUtf8IsWrittenAsUtf8) {
    IniFile ini;
    ini.LoadText("[a]\nk=x\xDD\x81\nn=\xC8\xF5\n");
    const std::string value = ini.ReadString("a", "k", "");
    ini.WriteString("a", "n", "1");
    IniFile back;
    back.LoadText(ini.Text());
    EXPECT_EQ(back.ReadString("a", "k", ""), value);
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

// The lines of bytes, each with its own end ("\r\n", "\n", a lone "\r" or none).
std::vector<std::string> SplitKeepingEnds(std::string_view bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (bytes[i] != '\r' && bytes[i] != '\n') continue;
        if (bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
        lines.emplace_back(bytes.substr(start, i + 1 - start));
        start = i + 1;
    }
    if (start < bytes.size()) lines.emplace_back(bytes.substr(start));
    return lines;
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// For any file content: after a set of writes the reader returns exactly the values
// written, and every line no write touched is still there, byte for byte and in order.
TEST(IniFileTest, WritesAreReadBackAndKeepEveryOtherLine) {
    static const char* const kPieces[] = {"[Zeit]",
                                          "[zeit ]",
                                          "[Allgemein]",
                                          "[x",
                                          "[]",
                                          "]",
                                          "Stunden=05",
                                          " stunden = 1",
                                          "Selektiv=2",
                                          "SELEKTIV",
                                          "Buch=0",
                                          "=",
                                          ";Buch=1",
                                          "#Stunden=9",
                                          "\"",
                                          "\r",
                                          "\n",
                                          "\r\n",
                                          "\n\r",
                                          std::string_view("\0", 1).data(),
                                          "\xEF\xBB\xBF",
                                          "\xFC",
                                          "\xC3\xBC",
                                          "\xE2\x82",
                                          " ",
                                          "\t",
                                          "x"};
    static const char* const kSections[] = {"Zeit", "Allgemein", "neu"};
    static const char* const kKeys[] = {"Stunden", "Selektiv", "Buch"};
    static const char* const kValues[] = {"07",
                                          "",
                                          "-3",
                                          "a b",
                                          ("zur\xC3\xBC"
                                           "ck"),
                                          "x=y",
                                          "[z]"};
    std::mt19937 random(12);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = random() % 4 == 0 ? "\xEF\xBB\xBF" : "";
        for (int n = random() % 24; n > 0; --n) {
            const size_t piece = random() % std::size(kPieces);
            // The NUL piece is one byte long; strlen would see none.
            if (kPieces[piece][0] == '\0')
                bytes += '\0';
            else
                bytes += kPieces[piece];
        }
        IniFile ini;
        ini.LoadText(bytes);
        std::map<std::pair<std::string, std::string>, std::string> written;
        std::set<std::string> sections;
        for (int n = 1 + random() % 4; n > 0; --n) {
            const char* section = kSections[random() % std::size(kSections)];
            const char* key = kKeys[random() % std::size(kKeys)];
            const char* value = kValues[random() % std::size(kValues)];
            ini.WriteString(section, key, value);
            written[{Lower(section), Lower(key)}] = value;
            sections.insert(Lower(section));
        }
        const std::string after = ini.Text();
        IniFile reread;
        reread.LoadText(after);
        for (const auto& [name, value] : written)
            EXPECT_EQ(reread.Find(name.first, name.second), value)
                << name.first << "/" << name.second << " in \"" << bytes << "\"";

        // Leaving out the lines of written keys, the old lines are the new ones in the
        // same order, character for character, but for the headers of sections the writes added and
        // an end the last line may have got.
        const auto keyLine = [&](const std::string& line) {
            std::string text = line.substr(0, line.find_first_of("\r\n"));
            if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
            const size_t equals = text.find('=');
            if (equals == std::string::npos) return false;
            std::string key = text.substr(0, equals);
            key.erase(0, key.find_first_not_of(" \t"));
            key.erase(key.find_last_not_of(" \t") + 1);
            for (const auto& entry : written)
                if (entry.first.second == Lower(key)) return true;
            return false;
        };
        // Lines are compared as text: a file read as Windows-1252 whose code-page bytes
        // would read back as UTF-8 is written as UTF-8, saying the same.
        const auto asText = [](const std::string& file) {
            const bool mark = file.rfind("\xEF\xBB\xBF", 0) == 0;
            return std::string(mark ? "\xEF\xBB\xBF" : "") +
                   DecodeAnsiOrUtf8(std::string_view(file).substr(mark ? 3 : 0));
        };
        std::vector<std::string> oldLines, newLines;
        for (const std::string& line : SplitKeepingEnds(asText(bytes)))
            if (!keyLine(line)) oldLines.push_back(line);
        for (const std::string& line : SplitKeepingEnds(asText(after)))
            if (!keyLine(line)) newLines.push_back(line);
        size_t next = 0;
        for (size_t i = 0; i < oldLines.size(); ++i) {
            const std::string& line = oldLines[i];
            const bool open = line.back() != '\n' && line.back() != '\r';  // the file's last
            while (next < newLines.size() && newLines[next] != line &&
                   !(open && newLines[next].rfind(line, 0) == 0)) {
                std::string header =
                    Lower(newLines[next].substr(0, newLines[next].find_first_of("\r\n")));
                if (header.rfind("\xEF\xBB\xBF", 0) == 0) header.erase(0, 3);
                ASSERT_TRUE(header.size() >= 2 && header.front() == '[' && header.back() == ']' &&
                            sections.count(header.substr(1, header.size() - 2)) > 0)
                    << "\"" << newLines[next] << "\" added to \"" << bytes << "\"";
                ++next;
            }
            ASSERT_LT(next, newLines.size()) << "line \"" << line << "\" lost from \"" << bytes
                                             << "\" giving \"" << after << "\"";
            ++next;
        }
    }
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
        std::filesystem::permissions(
            folder, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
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
