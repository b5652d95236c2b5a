// The language file: the list of languages, the texts of one language with the loader's
// blanks, missing parts, and the delivered lang.cfg itself.
#include "settings/langfile.h"

#include <gtest/gtest.h>

#include <set>
#include <span>

#include "settings/inifile.h"
#include "settings/messagetable.h"

namespace trevalk {
namespace {

class LangFileTest : public ::testing::Test {
  protected:
    void TearDown() override { ClearMessageTexts(); }
};

TEST_F(LangFileTest, LanguageListEndsAtTheFirstGapAndListsEachNameOnce) {
    IniFile ini;
    ini.LoadText(
        "[Languages]\nlang1=Deutsch\nLANG2=Fran\xE7"
        "ais (Schweiz)\nlang3=Deutsch\nlang4=deutsch\n"
        "lang6=Never\n");
    const std::vector<std::string> expected = {"Deutsch",
                                               "Fran\xC3\xA7"
                                               "ais (Schweiz)",
                                               "deutsch"};
    EXPECT_EQ(LanguageNames(ini), expected);

    IniFile none;
    none.LoadText("[Deutsch]\n_yellow=Gelb\n");
    EXPECT_TRUE(LanguageNames(none).empty());
}

TEST_F(LangFileTest, TextsOfOneLanguageWithTheLoaderBlanksAndMissingKeys) {
    IniFile ini;
    ini.LoadText(
        "[deutsch]\n_yellow=Gelb\n_winwith=Gewinn mit\n_mymove=  \"Mein Zug:\"  \n"
        "_book=Buch\n_Hauptvariante=HV:\nlblOnMoveCaption=am Zuge\nbtnNewHint=Neues Spiel\n");
    const std::vector<std::string> controls = LoadLanguageTexts(ini, "Deutsch");
    EXPECT_EQ(MessageText("_yellow"), "Gelb");
    EXPECT_EQ(MessageText("_winwith"), "Gewinn mit ");
    EXPECT_EQ(MessageText("_mymove"), "Mein Zug: ");
    EXPECT_EQ(MessageText("_book"), " Buch");
    EXPECT_EQ(MessageText("_Hauptvariante"), " HV:");
    EXPECT_EQ(MessageText("_red"), "????");
    ASSERT_EQ(controls.size(), kControlKeys.size());
    EXPECT_EQ(controls[0], "am Zuge");      // lblOnMoveCaption
    EXPECT_EQ(controls[9], "Neues Spiel");  // btnNewHint
    EXPECT_EQ(controls[1], "????");

    // A language without a section: every text is "????" (the blanks still apply).
    const std::vector<std::string> missing = LoadLanguageTexts(ini, "Klingonisch");
    EXPECT_EQ(MessageText("_yellow"), "????");
    EXPECT_EQ(MessageText("_mymove"), "???? ");
    EXPECT_EQ(MessageText("_book"), " ????");
    for (const std::string& text : missing) EXPECT_EQ(text, "????");
}

TEST_F(LangFileTest, HelpAndGermanTextsBelongToExactlyDeutsch) {
    EXPECT_TRUE(IsGermanLanguage("Deutsch"));
    for (const char* other : {"deutsch", "DEUTSCH", "Deutsch ", "English", ""})
        EXPECT_FALSE(IsGermanLanguage(other)) << other;
}

TEST_F(LangFileTest, HashSizeCaptionInMegabytes) {
    const struct {
        int exponent;
        const char* caption;
    } cases[] = {{16, "H= 0,5 MB"}, {17, "H=1 MB"}, {21, "H=16 MB"}, {26, "H=512 MB"}};
    for (const auto& c : cases)
        EXPECT_EQ(HashSizeCaption("H=", uint64_t{1} << c.exponent), c.caption) << c.exponent;
}

// The delivered file: both languages complete, German in Windows-1252.
TEST_F(LangFileTest, DeliveredFileHasEveryKeyInBothLanguages) {
    IniFile ini;
    ASSERT_TRUE(ini.Load(TREVALK_LANG_CFG));
    const std::vector<std::string> expected = {"Deutsch", "English"};
    EXPECT_EQ(LanguageNames(ini), expected);
    for (const char* language : {"Deutsch", "English"}) {
        for (const std::string_view key : kMessageKeys)
            EXPECT_TRUE(ini.Find(language, key)) << language << " lacks " << key;
        for (const auto& keys : {std::span<const ControlKey>(kControlKeys),
                                 std::span<const ControlKey>(kBoardOptionKeys)})
            for (const ControlKey& key : keys)
                EXPECT_TRUE(ini.Find(language, ControlKeyName(key)))
                    << language << " lacks " << ControlKeyName(key);
    }
    LoadLanguageTexts(ini, "Deutsch");
    EXPECT_EQ(MessageText("_newgame"), "Neues Spiel");
    EXPECT_EQ(ini.ReadString("Deutsch", "miBackCaption", ""),
              "Zug &zur\xC3\xBC"
              "cknehmen");
}

}  // namespace
}  // namespace trevalk
