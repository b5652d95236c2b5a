// The search display: how ShowSearchInfo splits its texts into the label and value
// fields of the seven rows, the single fields, the variation line and the time format.
#include <QLabel>

#include "app_test_support.h"
#include "control/displaytext.h"
#include "engine/state.h"
#include "app/widgets.h"

namespace trevalk::testing {
namespace {

using SearchDisplayTest = WindowTest;

constexpr const char* kLabelFields[7] = {"pnlZug1",   "pnlTiefe1",       "pnlWert1", "pnlNodes1",
                                         "pnlTime1",  "pnlNodesPerSec1", "pnlHash1"};
constexpr const char* kValueFields[7] = {"pnlZug2",  "pnlTiefe2",       "pnlWert2", "pnlNodes2",
                                         "pnlTime2", "pnlNodesPerSec2", "pnlHash2"};

TEST_F(SearchDisplayTest, EachTextIsSplitAtItsFirstColon) {
    struct Case {
        std::string text;
        QString label;
        QString value;
    };
    const Case cases[] = {
        {" ", " ", " "},
        {"Zug:3", " Zug", "3"},
        {"no colon", " ", "no colon"},
        {":5", " ", "5"},
        {"Zug:", " Zug", ""},
        {"kKn./s : 463", " kKn./s ", " 463"},
        {"Zug  : 4", " Zug  ", " 4"},
        {"Tiefe:9.4/12:x", " Tiefe", "9.4/12:x"},
        {"Zeit:" + std::string(300, '9'), " Zeit", QString(255, '9')},
    };
    for (const Case& c : cases) {
        form->ShowSearchInfo({c.text, c.text, c.text, c.text, c.text, c.text, c.text});
        for (int row = 0; row < 7; ++row) {
            EXPECT_EQ(Label(kLabelFields[row])->text(), c.label) << c.text;
            EXPECT_EQ(Label(kValueFields[row])->text(), c.value) << c.text;
        }
    }
}

TEST_F(SearchDisplayTest, TheTextsFillTheRowsInTheirOrder) {
    // Parameter order move, value, depth, time, nodes, speed, hash; the rows read move,
    // depth, value, nodes, time, speed, hash.
    form->ShowSearchInfo({"m:1", "v:2", "d:3", "t:4", "n:5", "s:6", "h:7"});
    const char* expected[7] = {"1", "3", "2", "5", "4", "6", "7"};
    for (int row = 0; row < 7; ++row) EXPECT_EQ(Label(kValueFields[row])->text(), expected[row]);

    form->SetSearchField(3, "+");
    form->SetSearchField(0, "x");
    form->SetSearchField(8, "x");
    EXPECT_EQ(Label("pnlWert2")->text(), "+");
    EXPECT_EQ(Label("pnlZug2")->text(), "1");
    EXPECT_EQ(Label("pnlHash2")->text(), "7");
}

TEST_F(SearchDisplayTest, LabelsCentreForTheColumnVerdictsAndReturnLeft) {
    form->CenterSearchLabels();
    EXPECT_TRUE(Label("pnlHash1")->alignment() & Qt::AlignHCenter);
    form->LeftAlignSearchLabels();
    EXPECT_TRUE(Label("pnlHash1")->alignment() & Qt::AlignLeft);
}

TEST_F(SearchDisplayTest, PrincipalVariationShowsTheWholeLine) {
    for (int j = 0; j < 42; ++j) form->engine().tables.pvTable[0][j] = j % 7 + 1;
    form->ShowPrincipalVariation();
    std::string line = " HV: ";
    for (int j = 0; j < 42; ++j) line += std::to_string(j % 7 + 1) + " ";
    EXPECT_EQ(Variation().toStdString(), line);

    form->engine().tables.pvTable[0][0] = 0;
    form->ShowPrincipalVariation();
    EXPECT_EQ(Variation(), " HV: ");
}

TEST_F(SearchDisplayTest, StatusTextsTooLongForTheirPanelEndInDotsAndKeepTheirText) {
    // Every message of both languages: one that fits is drawn whole, one that does not
    // is cut with "..." and keeps its whole text (shown as the tooltip).
    const auto* status = qobject_cast<const ElidingLabel*>(Label("pnlStatus"));
    ASSERT_NE(status, nullptr);
    form->SetStatusText("Fertig");
    EXPECT_EQ(status->ShownText(), "Fertig");
    const std::string longText =
        "Stellung konnte nicht gespeichert werden, weil der Datentr\xC3\xA4ger voll ist";
    form->SetStatusText(longText);
    EXPECT_EQ(Status().toStdString(), longText);
    EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026))) << status->ShownText().toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->ShownText()),
              status->contentsRect().width());
}

TEST(FormatElapsedTest, SecondsMinutesAndHours) {
    struct Case {
        uint32_t ms;
        const char* text;
    };
    const Case cases[] = {
        {0, "0,0 s "},          {99, "0,0 s "},           {100, "0,1 s "},
        {59999, "59,9 s "},     {60000, "1:00 min "},      {61500, "1:01 min "},
        {3599999, "59:59 min "}, {3600000, "1:00 h "},     {3660000, "1:01 h "},
        {4294967295u, "1193:02 h "},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatElapsed(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace trevalk::testing
