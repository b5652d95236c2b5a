// The language file: the list of languages, the texts of one language with the loader's
// blanks, missing parts, and the delivered lang.cfg itself.
#include "settings/langfile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <set>
#include <span>

#include "settings/inifile.h"
#include "settings/messagetable.h"
#include "settings_test_support.h"

namespace trevalk {
namespace {

class LangFileTest : public ::testing::Test {
  protected:
    // MessageText reads one table shared by every test, so clearing it after each test keeps texts
    // loaded in one test from showing up in the next.
    void TearDown() override { ClearMessageTexts(); }
};

// LanguageNames reads lang1, lang2 and so on from [Languages], and the key names match without
// case, as LANG2 shows; the Windows-1252 byte in the second name comes back in its UTF-8 form.
TEST_F(LangFileTest, LanguageListEndsAtTheFirstGapAndListsEachNameOnce) {
    IniFile ini;
    ini.LoadText(
        "[Languages]\nlang1=Deutsch\nLANG2=Fran\xE7"
        "ais (Schweiz)\nlang3=Deutsch\nlang4=deutsch\n"
        "lang6=Never\n");
    // lang3 repeats Deutsch exactly and is dropped, while lang4 differs only in case and is kept,
    // so names are compared with case. Because lang5 is absent, the list ends and lang6 is never
    // reached.
    const std::vector<std::string> expected = {"Deutsch",
                                               "Fran\xC3\xA7"
                                               "ais (Schweiz)",
                                               "deutsch"};
    EXPECT_EQ(LanguageNames(ini), expected);

    IniFile none;
    // A language section alone gives no names: the list comes only from [Languages].
    none.LoadText("[Deutsch]\n_yellow=Gelb\n");
    EXPECT_TRUE(LanguageNames(none).empty());
}

TEST_F(LangFileTest, TextsOfOneLanguageWithTheLoaderBlanksAndMissingKeys) {
    IniFile ini;
    ini.LoadText(
        "[deutsch]\n_yellow=Gelb\n_winwith=Gewinn mit\n_mymove=  \"Mein Zug:\"  \n"
        "_book=Buch\n_Hauptvariante=HV:\nlblOnMoveCaption=am Zuge\nbtnNewHint=Neues Spiel\n");
    // The section is [deutsch] but Deutsch is asked for, so sections match without case. Message
    // texts go into the shared table, and the control texts are returned.
    const std::vector<std::string> controls = LoadLanguageTexts(ini, "Deutsch");
    EXPECT_EQ(MessageText("_yellow"), "Gelb");
    EXPECT_EQ(MessageText("_winwith"), "Gewinn mit ");
    // ReadString trims the outer blanks and strips the quotes, giving "Mein Zug:", and then the
    // loader appends one blank.
    EXPECT_EQ(MessageText("_mymove"), "Mein Zug: ");
    // _book and _Hauptvariante each get one leading blank from the loader.
    EXPECT_EQ(MessageText("_book"), " Buch");
    EXPECT_EQ(MessageText("_Hauptvariante"), " HV:");
    EXPECT_EQ(MessageText("_red"), "????");
    // The control texts come back in the order of kControlKeys, one per key, which is why indexes
    // 0 and 9 line up with the keys written above.
    ASSERT_EQ(controls.size(), kControlKeys.size());
    EXPECT_EQ(controls[0], "am Zuge");      // lblOnMoveCaption
    EXPECT_EQ(controls[9], "Neues Spiel");  // btnNewHint
    EXPECT_EQ(controls[1], "????");

    // A language without a section: every text is "????" (the blanks still apply).
    const std::vector<std::string> missing = LoadLanguageTexts(ini, "Klingonisch");
    // Each load rewrites the whole table, so the earlier "Gelb" is gone, and the blanks are added
    // around the placeholder too.
    EXPECT_EQ(MessageText("_yellow"), "????");
    EXPECT_EQ(MessageText("_mymove"), "???? ");
    EXPECT_EQ(MessageText("_book"), " ????");
    for (const std::string& text : missing) EXPECT_EQ(text, "????");
}

TEST_F(LangFileTest, HelpAndGermanTextsBelongToExactlyDeutsch) {
    EXPECT_TRUE(IsGermanLanguage("Deutsch"));
    // Only the exact name counts: a different case, a trailing blank or an empty name all give
    // false.
    for (const char* other : {"deutsch", "DEUTSCH", "Deutsch ", "English", ""})
        EXPECT_FALSE(IsGermanLanguage(other)) << other;
}

TEST_F(LangFileTest, HashSizeCaptionInMegabytes) {
    const struct {
        int exponent;
        const char* caption;
    } cases[] = {{16, "H= 0,5 MB"}, {17, "H=1 MB"}, {21, "H=16 MB"}, {26, "H=512 MB"}};
    // The caption is the value divided by 2^17 in megabytes, so 2^17 gives 1, 2^21 gives 16 and
    // 2^26 gives 512; 2^16 gives half, written with a comma and padded with a blank.
    for (const auto& c : cases)
        EXPECT_EQ(HashSizeCaption("H=", uint64_t{1} << c.exponent), c.caption) << c.exponent;
}

// The delivered file: both languages complete, German in Windows-1252.
TEST_F(LangFileTest, DeliveredFileHasEveryKeyInBothLanguages) {
    IniFile ini;
    ASSERT_TRUE(ini.Load(TREVALK_LANG_CFG));
    const std::vector<std::string> expected = {"Deutsch", "English"};
    // The delivered file lists exactly these two languages, in this order.
    EXPECT_EQ(LanguageNames(ini), expected);
    for (const char* language : {"Deutsch", "English"}) {
        for (const std::string_view key : kMessageKeys)
            EXPECT_TRUE(ini.Find(language, key)) << language << " lacks " << key;
        // Spans let one loop walk both the control keys and the board option keys.
        for (const auto& keys : {std::span<const ControlKey>(kControlKeys),
                                 std::span<const ControlKey>(kBoardOptionKeys)})
            for (const ControlKey& key : keys)
                EXPECT_TRUE(ini.Find(language, ControlKeyName(key)))
                    << language << " lacks " << ControlKeyName(key);
    }
    LoadLanguageTexts(ini, "Deutsch");
    EXPECT_EQ(MessageText("_newgame"), "Neues Spiel");
    // Stored in Windows-1252, this value reads back as UTF-8.
    EXPECT_EQ(ini.ReadString("Deutsch", "miBackCaption", ""),
              "Zug &zur\xC3\xBC"
              "cknehmen");
}

}  // namespace
}  // namespace trevalk

namespace trevalk {
namespace {

// The desktop's language when the settings file names none: matched by each section's
// "Locale" in the shipped file; German when lang.cfg lacks it.
TEST(DesktopLanguageTest, TakesTheFirstDesktopLanguageTheFileHas) {
    IniFile shipped;
    ASSERT_TRUE(shipped.Load(TREVALK_LANG_CFG));
    // Each case sets LANGUAGE, LC_ALL, LC_MESSAGES and LANG. LANGUAGE is tried first and takes the
    // first entry the file has, so en_GB wins over fr. After it, LC_ALL goes before LC_MESSAGES,
    // which goes before LANG. An empty LANGUAGE is passed over, and a locale that matches no
    // section gives Deutsch.
    const struct {
        const char *language, *all, *messages, *lang, *expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, "en_US.UTF-8", "English"},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", "Deutsch"},
        {nullptr, nullptr, nullptr, "fr_FR.UTF-8", "Deutsch"},
        {nullptr, nullptr, nullptr, nullptr, "Deutsch"},
        {nullptr, "C", nullptr, "en_US.UTF-8", "Deutsch"},  // LC_ALL rules, and names none
        {nullptr, nullptr, "en_GB", "de_DE.UTF-8", "English"},
        {nullptr, "de_AT.UTF-8@euro", "en_GB", "en_US", "Deutsch"},
        {"fr:en_GB:de", nullptr, nullptr, "fr_FR.UTF-8", "English"},
        {"", nullptr, nullptr, "EN", "English"},
    };
    for (const auto& c : cases) {
        // DesktopLanguage takes the lookup as a function, so each case brings its own variables
        // without touching the process environment; any other name reads as unset.
        const auto environment = [&c](const char* name) -> const char* {
            const std::string_view n = name;
            return n == "LANGUAGE"      ? c.language
                   : n == "LC_ALL"      ? c.all
                   : n == "LC_MESSAGES" ? c.messages
                   : n == "LANG"        ? c.lang
                                        : nullptr;
        };
        EXPECT_EQ(DesktopLanguage(shipped, environment), c.expected)
            << (c.language ? c.language : "-") << " " << (c.lang ? c.lang : "-");
    }
}

using LanguageFileTest = testing::TempFolderTest;

// lang.cfg checked against the copy built into the program: a file with a language added
// is used as it is; a cut, damaged or missing one is named, and the shipped texts stand.
TEST_F(LanguageFileTest, ADamagedFileGivesWayToTheBuiltInCopy) {
    std::string shipped;
    {
        std::ifstream in(TREVALK_LANG_CFG, std::ios::binary);
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // "_yellow=" is eight characters long, so yellow indexes the first letter of Gelb.
    const size_t yellow = shipped.find("_yellow=Gelb") + 8;
    ASSERT_NE(yellow, std::string::npos);
    std::string flipped = shipped;
    // Inverting every bit keeps the size but changes the content, which should report Damaged
    // rather than WrongSize.
    flipped[yellow] = static_cast<char>(~flipped[yellow]);
    std::string added = shipped;
    // The fifteen characters of "lang2=English\r\n" are skipped, so lang3 follows it directly.
    added.insert(added.find("lang2=English\r\n") + 15, "lang3=Nederlands\r\n");
    added += "[Nederlands]\r\n_yellow=Geel\r\n";
    const struct {
        const char* name;
        std::optional<std::string> bytes;  // nullopt: no file
        DataFileState state;
        const char* yellowText;
    } cases[] = {
        {"shipped", shipped, DataFileState::Good, "Gelb"},
        {"a language added", added, DataFileState::Good, "Gelb"},
        {"cut by a byte", shipped.substr(0, shipped.size() - 1), DataFileState::WrongSize, "Gelb"},
        {"a byte flipped", flipped, DataFileState::Damaged, "Gelb"},
        {"missing", std::nullopt, DataFileState::Missing, "Gelb"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Removing the file first means the missing case finds nothing left over from the case
        // before it.
        std::filesystem::remove(PathOf("lang.cfg"));
        if (c.bytes) WriteFile("lang.cfg", *c.bytes);
        IniFile file;
        EXPECT_EQ(LoadLanguageFile(folder.string(), file), c.state);
        EXPECT_EQ(file.ReadString("Deutsch", "_yellow", ""), c.yellowText);
        const std::vector<std::string> names = LanguageNames(file);
        // Only the added language gives three names, which shows that a good file with more in it
        // is used as it is, not the built-in copy.
        EXPECT_EQ(names.size(), std::string_view(c.name) == "a language added" ? 3u : 2u);
    }
    // A FIFO in its place is not waited on.
    std::filesystem::remove(PathOf("lang.cfg"));
    ASSERT_EQ(::mkfifo(PathOf("lang.cfg").c_str(), 0644), 0);
    IniFile file;
    // Reading a FIFO that has no writer could block, so it is reported as not regular and the
    // built-in English texts still stand.
    EXPECT_EQ(LoadLanguageFile(folder.string(), file), DataFileState::NotRegular);
    EXPECT_EQ(file.ReadString("English", "_yellow", ""), "Yellow");
}

}  // namespace
}  // namespace trevalk
