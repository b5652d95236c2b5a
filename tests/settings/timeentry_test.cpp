// The time fields' validation: carry, borrow, the minimum, texts that are no numbers.
#include "settings/timeentry.h"

#include <gtest/gtest.h>

#include <string>

namespace trevalk {
namespace {

// Joins the three field texts with colons and adds no padding, so an emptied seconds field that
// has not been left yet shows as "00:00:0".
std::string Shown(const TimeEntry& e) {
    return e.Text(TimeEntry::Hour) + ":" + e.Text(TimeEntry::Minute) + ":" +
           e.Text(TimeEntry::Second);
}

// Sets hours, then minutes, then seconds, and each SetText validates at once. A seconds text of
// "99" is therefore carried into the minutes already set, giving 00:01:39.
TimeEntry At(const std::string& h, const std::string& m, const std::string& s) {
    TimeEntry e;
    e.SetText(TimeEntry::Hour, h);
    e.SetText(TimeEntry::Minute, m);
    e.SetText(TimeEntry::Second, s);
    return e;
}

TEST(TimeEntryTest, StartsAtTenSecondsWithTheSpinOnTheSeconds) {
    TimeEntry e;
    EXPECT_EQ(Shown(e), "00:00:10");
    EXPECT_EQ(e.TimePerMove(), 1000u);
    EXPECT_EQ(e.SpinField(), TimeEntry::Second);
    EXPECT_EQ(e.SpinPosition(), 10);
}

// One field set to a text, starting from the given clock; the texts and time after.
struct TypedCase {
    // The hour, minute and second texts handed to At, in that order.
    const char* start[3];
    TimeEntry::Field field;
    const char* text;
    const char* shown;
    // The expected TimePerMove, at 100 per second: 1:15 gives 75 × 100 = 7500, and one hour gives
    // 360000.
    uint32_t timePerMove;
};

TEST(TimeEntryTest, TypedTextsAreClampedCarriedAndBorrowed) {
    // For example, 99 minutes at 99 hours carry one hour, but the hours stay at 99 and the minutes
    // keep 39, so the time is 99 × 360000 + 39 × 6000 = 35874000. A "-1" in the minutes borrows an
    // hour when there is one (05:00 becomes 04:59) and otherwise wraps to 59.
    const TypedCase cases[] = {
        {{"00", "00", "10"}, TimeEntry::Second, "75", "00:01:15", 7500},   // carry after 2 digits
        {{"00", "59", "10"}, TimeEntry::Second, "60", "01:00:0", 360000},  // carry on into hours
        {{"99", "00", "00"}, TimeEntry::Minute, "99", "99:39:00", 35874000},
        {{"99", "59", "59"}, TimeEntry::Second, "60", "99:00:0", 35640000},  // hours stay 99
        {{"00", "00", "00"}, TimeEntry::Hour, "-1", "00:00:00", 20},         // minimum 0.2 s
        {{"05", "00", "00"}, TimeEntry::Minute, "-1", "04:59:00", 4 * 360000 + 59 * 6000},
        {{"00", "00", "00"}, TimeEntry::Minute, "-1", "00:59:00", 59 * 6000},  // nothing to borrow
        {{"01", "00", "00"}, TimeEntry::Second, "-1", "00:59:59", 59 * 6000 + 5900},
        {{"00", "00", "00"}, TimeEntry::Second, "-1", "00:00:59", 5900},
        {{"00", "00", "10"}, TimeEntry::Second, "", "00:00:0", 20},       // emptied field
        {{"00", "02", "10"}, TimeEntry::Minute, "x7", "00:00:10", 1000},  // no number: 00
        {{"00", "00", "10"}, TimeEntry::Hour, "1 ", "00:00:10", 1000},
        {{"00", "00", "00"}, TimeEntry::Second, "007", "00:00:7", 700},  // too long for the edit
        {{"00", "00", "00"}, TimeEntry::Minute, "130", "01:10:00", 360000 + 60000},
        {{"01", "00", "10"}, TimeEntry::Hour, "-0", "00:00:10", 1000},  // no minus zero
        {{"00", "05", "10"}, TimeEntry::Minute, "-0", "00:00:10", 1000},
        {{"00", "00", "10"}, TimeEntry::Second, "-00", "00:00:00", 20},
    };
    // Each case starts from its own fresh entry, so no carry or selection leaks into the next
    // case.
    for (const TypedCase& c : cases) {
        TimeEntry e = At(c.start[0], c.start[1], c.start[2]);
        e.SetText(c.field, c.text);
        EXPECT_EQ(Shown(e), c.shown) << "typed \"" << c.text << "\" into field " << c.field;
        EXPECT_EQ(e.TimePerMove(), c.timePerMove) << "typed \"" << c.text << "\"";
    }
}

// TakeSelection reports the emptied field only once and then -1. Typing a digit afterwards asks
// for no new selection, and Exit pads the field to two digits.
TEST(TimeEntryTest, EmptiedFieldBecomesZeroAndIsSelected) {
    TimeEntry e;
    e.SetText(TimeEntry::Minute, "");
    EXPECT_EQ(e.Text(TimeEntry::Minute), "0");
    EXPECT_EQ(e.TakeSelection(), TimeEntry::Minute);
    EXPECT_EQ(e.TakeSelection(), -1);
    e.SetText(TimeEntry::Minute, "5");
    EXPECT_EQ(e.TakeSelection(), -1);
    e.Exit(TimeEntry::Minute);
    EXPECT_EQ(e.Text(TimeEntry::Minute), "05");
}

// Stepping past 59 seconds carries into the minutes and writes two digits in both fields. Stepping
// back borrows, and the spin position follows the seconds' value.
TEST(TimeEntryTest, SpinStepsCarryAndBorrowAndFollowTheField) {
    TimeEntry e = At("00", "00", "59");
    e.SetSpinPosition(59);
    e.Step(+1);
    EXPECT_EQ(Shown(e), "00:01:00");  // two digits at once
    EXPECT_EQ(e.SpinPosition(), 0);
    e.SpinReleased();
    EXPECT_EQ(Shown(e), "00:01:00");
    e.Step(-1);
    EXPECT_EQ(Shown(e), "00:00:59");
    EXPECT_EQ(e.SpinPosition(), 59);

    // Position 99 is the top of the spin's range, so a further +1 step changes nothing.
    TimeEntry top = At("00", "00", "99");  // carried to 00:01:39
    top.SetSpinPosition(99);
    top.Step(+1);  // the end of the range: nothing happens
    EXPECT_EQ(Shown(top), "00:01:39");
}

// SetSpin sets the position to the new field's value, 0 minutes here. With no hours to borrow, -1
// wraps the minutes to 59 and +1 carries into the hours. Switching back sets the position to the
// seconds' 10.
TEST(TimeEntryTest, ChoosingAnotherFieldHandsBackTheOldOneAndPads) {
    TimeEntry e = At("00", "00", "10");
    e.SetSpinPosition(10);
    e.SetSpin(TimeEntry::Minute);
    EXPECT_EQ(e.SpinField(), TimeEntry::Minute);
    EXPECT_EQ(e.SpinPosition(), 0);
    e.Step(-1);  // borrows nothing at 00 hours: minutes wrap to 59
    EXPECT_EQ(Shown(e), "00:59:10");
    EXPECT_EQ(e.SpinPosition(), 59);
    e.Step(+1);
    EXPECT_EQ(Shown(e), "01:00:10");
    e.SetSpin(TimeEntry::Second);
    EXPECT_EQ(Shown(e), "01:00:10");
    EXPECT_EQ(e.SpinPosition(), 10);
}

}  // namespace
}  // namespace trevalk
