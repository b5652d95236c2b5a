// The results table: the tally's counts per level and colour, and its reset.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

#include "app/statisticsdialog.h"

namespace trevalk::testing {
namespace {

TEST(StatisticsDialogTest, ShowsTheTallyAndResetsIt) {
    ResultsTally tally;
    tally.Record(2, true, GameResult::Won);
    tally.Record(2, true, GameResult::Won);
    tally.Record(2, false, GameResult::Lost);
    tally.Record(kLevelCount, true, GameResult::Drawn);
    // The callback is the dialog's reset action; after the click the test sees it ran through
    // tally.Empty().
    StatisticsDialog dialog(nullptr, [&tally] { tally.Reset(); });
    // Eleven texts in a fixed order; the last one is left default-constructed.
    dialog.SetTexts({"Statistik",
                     "Stufe",
                     "Farbe",
                     "Gelb",
                     "Rot",
                     "gewonnen",
                     "unentschieden",
                     "verloren",
                     "Zurücksetzen",
                     "Schließen",
                     {}});
    dialog.Show(tally);
    // The third index runs won 0, drawn 1, lost 2, the order of the texts. The two yellow wins at
    // level 2 read "2", and its lost cell reads "0".
    EXPECT_EQ(dialog.Count(2, true, 0), "2");
    EXPECT_EQ(dialog.Count(2, true, 2), "0");
    EXPECT_EQ(dialog.Count(2, false, 2), "1");
    EXPECT_EQ(dialog.Count(kLevelCount, true, 1), "1");
    EXPECT_EQ(dialog.Count(1, false, 0), "0");
    // Clicking reset runs the callback. The loop then checks that every cell of the dialog reads
    // zero, not just the tally.
    QTest::mouseClick(dialog.ResetButton(), Qt::LeftButton);
    EXPECT_TRUE(tally.Empty());
    // The level is streamed so that a failure names it.
    for (int level = 1; level <= kLevelCount; ++level)
        for (const bool yellow : {true, false})
            for (int column = 0; column < 3; ++column)
                EXPECT_EQ(dialog.Count(level, yellow, column), "0") << level;
}

}  // namespace
}  // namespace trevalk::testing
