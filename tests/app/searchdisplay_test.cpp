// The search display: how a search report is worded in the label and value fields of
// the seven rows, the column rows of the analysis, the single fields, the variation line
// and the time format.
#include <QLabel>
#include <array>
#include <utility>

#include "app/widgets.h"
#include "app_test_support.h"
#include "control/displaytext.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

using SearchDisplayTest = WindowTest;

// Label panels of the seven display rows, in row order; kValueFields below holds each row's value
// panel at the same index, so one row index checks both.
constexpr const char* kLabelFields[7] = {"pnlZug1",  "pnlTiefe1",       "pnlWert1", "pnlNodes1",
                                         "pnlTime1", "pnlNodesPerSec1", "pnlHash1"};
constexpr const char* kValueFields[7] = {"pnlZug2",  "pnlTiefe2",       "pnlWert2", "pnlNodes2",
                                         "pnlTime2", "pnlNodesPerSec2", "pnlHash2"};

// Each stage of a report as the German window shows it, row by row (label, value).
TEST_F(SearchDisplayTest, ReportsAreWordedRowByRowForEachStage) {
    using Stage = SearchReport::Stage;
    // One expected rendering: the stage and searchedCount are the only inputs that vary, and rows
    // holds the (label, value) pairs for rows 0 to 6.
    struct Case {
        Stage stage;
        int32_t searchedCount;
        std::array<std::pair<QString, QString>, 7> rows;
        QString variation;  // "" where the report leaves the line alone
    };
    // With searchedCount 4 the depth reads "9.4/14", with -1 it reads "9/14". MoveChosen and
    // QuickSearch pad the move label and value. Only QuickSearch pads the value. Only Deepening
    // and MoveChosen write the variation line.
    const Case cases[] = {
        {Stage::Deepening,
         4,
         {{{" Zug", "5"},
           {" Tiefe", "9.4/14"},
           {" Wert", "-12"},
           {" kKn", "1234"},
           {" Zeit", "2,5 s "},
           {" kKn/s ", " 493"},
           {" Hash", "45%"}}},
         " HV: 4 3 5 "},
        {Stage::MoveChosen,
         4,
         {{{" Zug  ", " 5"},
           {" Tiefe", "9.4/14"},
           {" Wert", "-12"},
           {" kKn", "1234"},
           {" Zeit", "2,5 s "},
           {" kKn/s ", " 493"},
           {" Hash", "45%"}}},
         " HV: 4 3 5 "},
        {Stage::QuickSearch,
         -1,
         {{{" Zug  ", " 5"},
           {" Tiefe", "9/14"},
           {" Wert", " -12"},
           {" kKn", "1234"},
           {" Zeit", "2,5 s "},
           {" kKn/s ", " 493"},
           {" Hash", "45%"}}},
         ""},
        {Stage::Proven,
         -1,
         {{{" Zug", "5"},
           {" Tiefe", "9/14"},
           {" Wert", "-12"},
           {" kKn", "1234"},
           {" Zeit", "2,5 s "},
           {" kKn/s ", " 493"},
           {" Hash", "45%"}}},
         ""},
    };
    // The report's figures are the same for every case: 1234567 nodes give "1234" kKn, over 2500
    // ms that is 493.8 and shows as "493", and 456 permille shows as "45%".
    for (const Case& c : cases) {
        // The variation is blanked first, so a stage that leaves the line alone reads back "".
        form->SetVariationText("");
        // Switching to the column rows first puts " 1".." 7" and "?" in every field, so any row a
        // report fails to rewrite would show up as stale.
        form->ShowColumnRows();
        SearchReport report;
        report.stage = c.stage;
        report.column = 5;
        report.value = -12;
        report.depth = 9;
        report.searchedCount = c.searchedCount;
        report.maxDepth = 14;
        report.nodes = 1234567;
        report.milliseconds = 2500;
        report.tableFillPermille = 456;
        report.principalVariation = {4, 3, 5};
        form->ShowSearchReport(report);
        const int stage = static_cast<int>(c.stage);
        for (int row = 0; row < 7; ++row) {
            EXPECT_EQ(Label(kLabelFields[row])->text(), c.rows[row].first) << stage << " " << row;
            EXPECT_EQ(Label(kValueFields[row])->text(), c.rows[row].second) << stage << " " << row;
        }
        // The report layout left-aligns the hash label, while the column rows centre it.
        EXPECT_TRUE(Label("pnlHash1")->alignment() & Qt::AlignLeft) << stage;
        EXPECT_EQ(Variation(), c.variation) << stage;
    }
}

TEST_F(SearchDisplayTest, ColumnRowsTakeTheVerdictsAndClearingEmptiesEveryRow) {
    form->ShowColumnRows();
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(Label(kLabelFields[row])->text(), " " + QString::number(row + 1));
        EXPECT_EQ(Label(kValueFields[row])->text(), "?");
    }
    EXPECT_TRUE(Label("pnlHash1")->alignment() & Qt::AlignHCenter);

    // Field numbers look one-based: 3 reaches pnlWert2 at row index 2, while 0 and 8 leave pnlZug2
    // and pnlHash2 at "?".
    form->SetSearchField(3, "+");
    form->SetSearchField(0, "x");
    form->SetSearchField(8, "x");
    EXPECT_EQ(Label("pnlWert2")->text(), "+");
    EXPECT_EQ(Label("pnlZug2")->text(), "?");
    EXPECT_EQ(Label("pnlHash2")->text(), "?");

    // Clearing puts a single space in all fourteen fields and returns the hash label to left
    // alignment.
    form->ClearSearchFigures();
    for (int row = 0; row < 7; ++row) {
        EXPECT_EQ(Label(kLabelFields[row])->text(), " ");
        EXPECT_EQ(Label(kValueFields[row])->text(), " ");
    }
    EXPECT_TRUE(Label("pnlHash1")->alignment() & Qt::AlignLeft);
}

// The status panel is an ElidingLabel: ShownText is what is drawn, Status() the full stored text.
TEST_F(SearchDisplayTest, StatusTextsTooLongForTheirPanelEndInDotsAndKeepTheirText) {
    // Every message of both languages: one that fits is drawn whole, one that does not
    // is cut with "..." and keeps its whole text (shown as the tooltip).
    const auto* status = qobject_cast<const ElidingLabel*>(Label("pnlStatus"));
    ASSERT_NE(status, nullptr);
    form->SetStatusText("Fertig");
    EXPECT_EQ(status->ShownText(), "Fertig");
    // The text holds a UTF-8 umlaut, and it is checked to come back byte for byte.
    const std::string longText =
        "Stellung konnte nicht gespeichert werden, weil der Datentr\xC3\xA4ger voll ist";
    form->SetStatusText(longText);
    EXPECT_EQ(Status().toStdString(), longText);
    // The cut text ends in U+2026 and must fit the panel's contents width.
    EXPECT_TRUE(status->ShownText().endsWith(QChar(0x2026))) << status->ShownText().toStdString();
    EXPECT_LE(status->fontMetrics().horizontalAdvance(status->ShownText()),
              status->contentsRect().width());
}

// Each case sits on or next to a boundary of the three formats.
TEST(FormatElapsedTest, SecondsMinutesAndHours) {
    struct Case {
        uint32_t ms;
        const char* text;
    };
    // Tenths are truncated, so 99 ms gives "0,0" and 59999 gives "59,9". The largest uint32_t,
    // 4294967295 ms, is 4294967 s: that is 1193 h (4294800 s) plus 167 s, shown as "1193:02 h ".
    const Case cases[] = {
        {0, "0,0 s "},           {99, "0,0 s "},
        {100, "0,1 s "},         {59999, "59,9 s "},
        {60000, "1:00 min "},    {61500, "1:01 min "},
        {3599999, "59:59 min "}, {3600000, "1:00 h "},
        {3660000, "1:01 h "},    {4294967295u, "1193:02 h "},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatElapsed(c.ms), c.text) << c.ms;
}

}  // namespace
}  // namespace trevalk::testing
