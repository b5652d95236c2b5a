// The game-theoretic analysis: the verdict of every column (RateAllMoves) and the search
// for a forced win or loss (LookForWinOrLoss). Expected verdicts come from an exact
// solver; the positions with few empty squares were also checked by exhaustive search.
#include "control/analysis.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "control_test_support.h"
#include "engine/state.h"

namespace trevalk::testing {
namespace {

class AnalysisTest : public ControlTest {
  protected:
    // The value fields 1..7 as the display shows them, one character each ('.' empty).
    std::string Fields() {
        std::string text;
        for (int c = 1; c <= 7; ++c) text += ui().fields[c].empty() ? '.' : ui().fields[c][0];
        return text;
    }

    // RateAllMoves announces each pass in the status line and runs the event pump with
    // the game position on the board; the first such pump comes after the book, the
    // immediate wins and the threats, before any search. (The search's own pumps run
    // below the root, the table clears' before and after the passes.)
    bool AtPassPump() { return ui().status.rfind("_depthx", 0) == 0 && search.ply == 1; }

    // Keeps the fields as they stood at the first pass; with cancel the user stops the
    // analysis there.
    std::string fieldsAtFirstPass;
    void WatchFirstPass(bool cancel) {
        ui().onPump = [this, cancel] {
            if (!AtPassPump() || !fieldsAtFirstPass.empty()) return;
            fieldsAtFirstPass = Fields();
            if (cancel) flags.abortSearch = true;
        };
    }

    // Every computation leaves the flags and the settings as it found them.
    void ExpectRestored(bool bookEnabled) {
        EXPECT_FALSE(flags.abortSearch);
        EXPECT_FALSE(flags.moveNowRequested);
        EXPECT_FALSE(flags.evalDisabled);
        EXPECT_EQ(settings.bookEnabled, bookEnabled);
        EXPECT_TRUE(ui().controlsEnabled);
        EXPECT_EQ(ui().cursor, BoardCursor::Cross);
    }
};

// ---- RateAllMoves -------------------------------------------------------------------

TEST_F(AnalysisTest, BookColumnsAreWonBeforeAnySearch) {
    ASSERT_TRUE(SetupGame(engine, game, "43"));
    bookData.bookLists[2].push_back({pos.lockKey, "15"});
    bookData.bookLists[2].push_back({pos.mirrorKey, "2"});  // column 6 here
    bookData.bookLists[2].push_back({pos.lockKey ^ 0x5A5A5A5Au, "7"});
    WatchFirstPass(true);

    const ColumnVerdicts verdicts = RateAllMoves(engine, ui(), prover());

    EXPECT_EQ(fieldsAtFirstPass, "+...++.");
    EXPECT_EQ(VerdictText(verdicts), "+???++?");
    ExpectRestored(false);
}

TEST_F(AnalysisTest, BookIsOnlyReadWithAnEvenNumberOfPieces) {
    ASSERT_TRUE(SetupGame(engine, game, "435"));
    bookData.bookLists[3].push_back({pos.lockKey, "1"});
    WatchFirstPass(true);
    EXPECT_EQ(VerdictText(RateAllMoves(engine, ui(), prover())), "???????");
}

TEST_F(AnalysisTest, BookColumnMatchedBothWaysIsCountedOnce) {
    // The empty board is symmetric, so the record matches lockKey and mirrorKey. With
    // every column decided by the book the analysis ends after its first pass.
    bookData.bookLists[0].push_back({pos.lockKey, "1234567"});
    std::vector<std::string> passes;
    ui().onPump = [this, &passes] {
        if (AtPassPump()) passes.push_back(ui().status);
    };

    EXPECT_EQ(VerdictText(RateAllMoves(engine, ui(), prover())), "+++++++");
    EXPECT_EQ(passes, std::vector<std::string>{"_depthx 3/3"});
}

struct RateCase {
    const char* name;
    const char* moves;
    const char* atFirstPass;  // the fields before any search
    const char* verdicts;     // the exact verdicts
};
TREVALK_PRINT_CASE_BY_NAME(RateCase)

class RateTest : public AnalysisTest, public ::testing::WithParamInterface<RateCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, RateTest,
    ::testing::Values(
        // Yellow wins at 1; red's threat at 4 does not mark the other columns.
        RateCase{"ImmediateWinSkipsTheThreatStep", "112275465323525626237131356746635", "+......",
                 "+%%-%%-"},
        // Red to move; yellow threatens 5, the only move, and it wins. Columns 2 and 7
        // are full.
        RateCase{"OneThreatLeavesOnlyTheThreatColumn", "1667161322746222245737476451547", "-%--.-%",
                 "-%--+-%"},
        RateCase{"OneThreatFullColumnsStayFull", "23426331761442426314473623777", "--%%.--",
                 "--%%+--"},
        // Yellow to move; red threatens 2 and 5.
        RateCase{"TwoThreatsLoseEverywhere", "7731657724271673334434111361654546", "%-%%--%",
                 "%-%%--%"},
        // Side to move wins at once in one column while the others are rated: after
        // each of them the opponent still has to answer that square.
        RateCase{"OwnWinElsewhere", "1112777354326215173363612653252664", "...+...", "%%%++%+"},
        RateCase{"OwnWinElsewhere2", "4276143622636126353613371172277", "....+..", "+%%-+%+"},
        RateCase{"OwnWinElsewhere3", "4544713367236117266113313662772", ".+.....", "%+%+-%+"},
        // Nobody threatens anything.
        RateCase{"QuietEnding", "23163416124767223154467471272416755633", ".......", "%%=%-%%"},
        RateCase{"QuietMiddleGame", "7422341735647741166133573473242566", ".......", "-+%%-+%"}),
    [](const ::testing::TestParamInfo<RateCase>& info) { return info.param.name; });

TEST_P(RateTest, GivesEveryColumnItsVerdict) {
    const RateCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    WatchFirstPass(false);
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const ColumnVerdicts verdicts = RateAllMoves(engine, ui(), prover());

    EXPECT_EQ(fieldsAtFirstPass, tc.atFirstPass);
    EXPECT_EQ(VerdictText(verdicts), tc.verdicts);
    EXPECT_EQ(Fields(), tc.verdicts);
    EXPECT_EQ(ui().status, "_fertig");
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    ExpectRestored(false);
}

TEST_F(AnalysisTest, RatingRestoresTheBookSetting) {
    ASSERT_TRUE(SetupGame(engine, game, "23163416124767223154467471272416755633"));
    settings.bookEnabled = true;
    EXPECT_EQ(VerdictText(RateAllMoves(engine, ui(), prover())), "%%=%-%%");
    ExpectRestored(true);
}

struct CancelCase {
    const char* name;
    const char* moves;
    int pass;           // the cancel comes in this pass (1: the engine's, 2: the proofs) ...
    long laterPumps;    // ... this many event pumps after the pass began (0: before any search)
    const char* exact;  // the verdicts of the full analysis
    int threads = 2;    // proof threads (one: the asking thread alone, looking at the
                        // window from within its searches)
};
TREVALK_PRINT_CASE_BY_NAME(CancelCase)

class RateCancelTest : public AnalysisTest, public ::testing::WithParamInterface<CancelCase> {};

// Without the eight-piece database the proofs of an opening position take seconds.
INSTANTIATE_TEST_SUITE_P(
    Cases, RateCancelTest,
    ::testing::Values(
        CancelCase{"BeforeAnySearch", "7422341735647741166133573473242566", 1, 0, "-+%%-+%"},
        // The first column's search is stopped: its value of 0 is no verdict.
        CancelCase{"InTheFirstSearch", "7422341735647741166133573473242566", 1, 1, "-+%%-+%"},
        CancelCase{"AtTheFirstProofPump", "4453", 2, 0, "-------"},
        CancelCase{"AfterAnImmediateWin", "4276143622636126353613371172277", 1, 0, "+%%-+%+"},
        CancelCase{"LaterInTheProofs", "4453", 2, 20, "-------"},
        CancelCase{"LaterInTheProofsOnOneThread", "4453", 2, 20, "-------", 1}),
    [](const ::testing::TestParamInfo<CancelCase>& info) { return info.param.name; });

TEST_P(RateCancelTest, LeavesUndecidedColumnsOpen) {
    const CancelCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    // The engine's pass announces itself with a pump; the proofs pump while they run,
    // the status line still showing the pass.
    int passes = 0;
    long pumpOfPass = 0;
    ui().onPump = [&] {
        if (passes < 2 && AtPassPump()) {
            ++passes;
            pumpOfPass = ui().pumpCalls;
        }
        if (passes == tc.pass && ui().pumpCalls == pumpOfPass + tc.laterPumps)
            flags.abortSearch = true;
    };
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    // A cold table: the shared prover may hold these proofs from an earlier test.
    Prover fresh(tc.threads, 20);
    const std::string verdicts = VerdictText(RateAllMoves(engine, ui(), fresh));

    EXPECT_NE(verdicts.find('?'), std::string::npos) << verdicts;
    for (int c = 1; c <= 7; ++c) {
        const char v = verdicts[c - 1];
        if (v == '?') {
            EXPECT_EQ(ui().fields[c], "") << "column " << c;
        } else {
            EXPECT_EQ(v, tc.exact[c - 1]) << "column " << c;
            EXPECT_EQ(ui().fields[c], std::string(1, v)) << "column " << c;
        }
    }
    EXPECT_EQ(ui().status, "_fertig");
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    ExpectRestored(false);
}

// ---- Exact scores --------------------------------------------------------------------

struct ExactCase {
    const char* name;
    const char* moves;
    int published;  // the score of the position (from a benchmark set, but the last case)
    std::array<const char*, 7> fields;
};
TREVALK_PRINT_CASE_BY_NAME(ExactCase)

class ExactTest : public AnalysisTest, public ::testing::WithParamInterface<ExactCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, ExactTest,
    ::testing::Values(
        // Yellow to move (34 pieces, 17 each): wins with its 4th disc in 2 and 6.
        ExactCase{"WinsAndLosses",
                  "7422341735647741166133573473242566",
                  1,
                  {"-2", "+4", "%", "%", "-1", "+4", "%"}},
        // Red to move: yellow completes four with its 2nd or 1st disc from here.
        ExactCase{"LossesOnly",
                  "2252576253462244111563365343671351441",
                  -1,
                  {"%", "%", "%", "%", "%", "-2", "-1"}},
        ExactCase{"Draw",
                  "23163416124767223154467471272416755633",
                  0,
                  {"%", "%", "=", "%", "-1", "%", "%"}},
        // The immediate win (33 pieces: with yellow's 17th piece, 22 - 17 = 5) and the
        // columns that leave a threat open need no proof.
        ExactCase{"ImmediateWin",
                  "112275465323525626237131356746635",
                  5,
                  {"+1", "%", "%", "-1", "%", "%", "-1"}}),
    [](const ::testing::TestParamInfo<ExactCase>& info) { return info.param.name; });

TEST_P(ExactTest, FieldsShowWhichDiscDecides) {
    const ExactCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const Rating rating = RateColumns(engine, ui(), prover(), true);

    int best = -1000;
    for (int c = 1; c <= 7; ++c) {
        EXPECT_EQ(ui().fields[c], tc.fields[c - 1]) << "column " << c;
        ASSERT_TRUE(rating.scores[c - 1].has_value()) << "column " << c;
        best = std::max(best, *rating.scores[c - 1]);
    }
    EXPECT_EQ(best, tc.published);
    EXPECT_EQ(ui().status, "_fertig");
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    ExpectRestored(false);
}

TEST(ExactScoreText, CountsTheDiscsFromHere) {
    struct Row {
        int score, pieces;
        const char* text;
    };
    for (const Row& row : {Row{18, 6, "+1"}, Row{18, 7, "+1"}, Row{1, 0, "+21"}, Row{-17, 7, "-1"},
                           Row{-18, 6, "-1"}, Row{-1, 1, "-20"}, Row{0, 12, "="}})
        EXPECT_EQ(ExactScoreText(row.score, row.pieces), row.text)
            << row.score << " with " << row.pieces << " pieces";
}

// ---- Proofs that take long ----------------------------------------------------------

TEST_F(AnalysisTest, LongProofShowsItsProgressAndStopsAtACancel) {
    // An opening position without the eight-piece database: the proofs take seconds.
    ASSERT_TRUE(SetupGame(engine, game, "4453"));
    std::string progress;
    ui().onPump = [&] {
        if (ui().status.rfind("_proof ", 0) != 0) return;
        progress = ui().status;
        flags.abortSearch = true;
    };

    Prover fresh(2, 20);  // a cold table, as above
    const std::string verdicts = VerdictText(RateAllMoves(engine, ui(), fresh));

    // "_proof DONE/TOTAL, TIME" after half a second; the cancel leaves the columns that
    // were not proven by then open (how many were depends on the machine's speed).
    ASSERT_EQ(progress.rfind("_proof ", 0), 0u) << progress;
    const int done = progress[7] - '0';
    EXPECT_EQ(progress.substr(8, 4), "/7, ") << progress;
    EXPECT_TRUE(done >= 0 && done < 7) << progress;
    if (done <= 5) {
        EXPECT_GE(std::count(verdicts.begin(), verdicts.end(), '?'), 1) << verdicts;
    }
    EXPECT_EQ(ui().status, "_fertig");
    ExpectRestored(false);
}

// Both kinds of proof of a whole position: one the database ends at eight pieces, and one
// of nine pieces that begins with the quick questions (about two seconds).
TEST_F(AnalysisTest, CancelledProofOfAWinEndsWithTheCancelText) {
    for (const char* moves : {"4453", "666531763"}) {
        ASSERT_TRUE(SetupGame(engine, game, moves));
        long pumpsBefore = -1;
        ui().onPump = [&] {
            // The proofs have begun: the search's text is up, or already the proofs'
            // progress (shown once they have run half a second, which a loaded machine can
            // reach before the first pump).
            const bool proving = ui().status == "_lookwin" || ui().status.rfind("_proof", 0) == 0;
            if (proving && pumpsBefore < 0) pumpsBefore = ui().pumpCalls;
            if (pumpsBefore >= 0 && ui().pumpCalls >= pumpsBefore + 3) flags.abortSearch = true;
        };
        // A prover of its own: the shared one may hold this position's proof from an
        // earlier test and finish before the cancel.
        Prover fresh(2, 20);
        const WinOrLossResult win = LookForWinOrLoss(engine, ui(), clock, fresh, true);
        EXPECT_TRUE(win.cancelled) << moves;
        EXPECT_FALSE(win.found) << moves;
        EXPECT_EQ(ui().status, "_cancel, _nowin") << moves;
        ExpectRestored(false);
    }
}

// ---- LookForWinOrLoss ---------------------------------------------------------------

struct LookCase {
    const char* name;
    const char* moves;
    bool winMode;
    bool found;
    const char* winningColumns;  // win mode, found: the columns that win
    const char* status;          // the final status text; nullptr: "_winwith" + column
};
TREVALK_PRINT_CASE_BY_NAME(LookCase)

class LookTest : public AnalysisTest, public ::testing::WithParamInterface<LookCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, LookTest,
    ::testing::Values(
        LookCase{"WinAtOnce", "223344", true, true, "1234567", nullptr},
        // Yellow can win at 4: red played elsewhere and left the square open.
        LookCase{"IgnoredWin", "1112777354326215173363612653252664", true, true, "457", nullptr},
        LookCase{"DeepWin", "7422341735647741166133573473242566", true, true, "26", nullptr},
        // Red wins with 4, 6 or 7; 2, 3 and 5 lose.
        LookCase{"WinAmongLosingMoves", "153231773415115653317", true, true, "467", nullptr},
        LookCase{"NoWinInADraw", "23163416124767223154467471272416755633", true, false, "",
                 "_ended, _nowin"},
        // A lost position: the value is a loss, not 0, so no text at all.
        LookCase{"NoWinInALoss", "7731657724271673334434111361654546", true, false, "", ""},
        LookCase{"LossToTwoThreats", "7731657724271673334434111361654546", false, true, "",
                 "_lostfound"},
        // Red can win at 3 or 5, which yellow left open: no loss.
        LookCase{"NoLossWithAnIgnoredWin", "216417124264443154617176257527256", false, false, "",
                 ""},
        LookCase{"NoLossInADraw", "23163416124767223154467471272416755633", false, false, "",
                 "_ended, _nolost"}),
    [](const ::testing::TestParamInfo<LookCase>& info) { return info.param.name; });

TEST_P(LookTest, ProvesOrRefutesTheResult) {
    const LookCase& tc = GetParam();
    ASSERT_TRUE(SetupGame(engine, game, tc.moves));
    const GameSnapshot before = GameSnapshot::Take(pos, game);

    const WinOrLossResult result = LookForWinOrLoss(engine, ui(), clock, prover(), tc.winMode);

    EXPECT_EQ(result.found, tc.found) << "value " << result.value;
    EXPECT_FALSE(result.cancelled);
    if (tc.winMode && tc.found) {
        // The result and the status text name a winning column, the text without a
        // prefix.
        const std::string winning = tc.winningColumns;
        EXPECT_NE(winning.find(static_cast<char>('0' + result.column)), std::string::npos)
            << "named column " << result.column << "; the winning columns are " << winning;
        const std::string& status = ui().status;
        EXPECT_TRUE(status.size() == 9 && status.rfind("_winwith", 0) == 0 &&
                    winning.find(status[8]) != std::string::npos)
            << "status \"" << status << "\"; the winning columns are " << winning;
        ASSERT_TRUE(ui().report.has_value());
        EXPECT_EQ(ui().report->stage, SearchReport::Stage::Proven);
        EXPECT_EQ(ui().report->column, result.column);
        EXPECT_EQ(ui().report->value, result.value);
    } else {
        EXPECT_EQ(ui().status, tc.status);
    }
    if (result.value == 0) {
        EXPECT_FALSE(ui().report.has_value());
    }
    EXPECT_EQ(Difference(before, GameSnapshot::Take(pos, game)), "");
    ExpectRestored(false);
}

TEST_F(AnalysisTest, CancelledLookEndsWithTheCancelText) {
    ASSERT_TRUE(SetupGame(engine, game, kQuietMoves));
    StopAtPump(1, false);  // while the table is cleared, before the first search
    // A prover of its own: the shared one may hold this position's proof from an earlier
    // test and finish before the cancel.
    Prover fresh(2, 20);
    const WinOrLossResult win = LookForWinOrLoss(engine, ui(), clock, fresh, true);
    EXPECT_TRUE(win.cancelled);
    EXPECT_FALSE(win.found);
    EXPECT_EQ(ui().status, "_cancel, _nowin");

    ui().pumpCalls = 0;
    const WinOrLossResult loss = LookForWinOrLoss(engine, ui(), clock, prover(), false);
    EXPECT_TRUE(loss.cancelled);
    EXPECT_EQ(ui().status, "_cancel, _nolost");
    ExpectRestored(false);
}

}  // namespace
}  // namespace trevalk::testing
