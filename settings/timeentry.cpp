/*
 * Validates the three time fields like a clock and turns them into the time per move in hundredths
 * of a second. SetText stores a text and dispatches through Changed to that field's handler. Each
 * handler first runs CommonChecks, then clamps, carries or borrows, rewriting fields through
 * SetText. That re-enters the handlers until a text passes unchanged and SetTime recomputes the
 * total. When a carry rewrites the field the up-down control steps, the control's position is
 * moved with it.
 */
#include "settings/timeentry.h"

#include "settings/inifile.h"

namespace trevalk {
namespace {

// A leading '-' is allowed, followed by at least one digit. So "" and "-" are false, and so are
// "+5" and " 5".
bool IsDecimal(const std::string& text) {
    size_t i = (!text.empty() && text[0] == '-') ? 1 : 0;
    if (i == text.size()) return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9') return false;
    return true;
}

}  // namespace

// The texts are set directly, so no handler runs. SetTime gives 10 s = 1000, the same as the
// field's initializer.
TimeEntry::TimeEntry() : texts_{"00", "00", "10"} {
    SetTime();
}

int TimeEntry::Value(const std::string& text) {
    if (!IsDecimal(text)) return 0;
    // A text that ParseDecimal rejects also counts as 0.
    return ParseDecimal(text).value_or(0);
}

void TimeEntry::SetText(Field field, const std::string& text) {
    texts_[field] = text;
    Changed(field);
}

void TimeEntry::Exit(Field field) {
    // "5" becomes "05" and "" becomes "0". SetText then runs the handler again on the padded text.
    if (texts_[field].size() < 2) SetText(field, std::string(1, '0').append(texts_[field]));
}

void TimeEntry::SetSpinPosition(int position) {
    // The lower end is -1 rather than 0. A step down from 0 then writes "-1", which the minute and
    // second handlers turn into 59 with a borrow, and the hour handler into "00".
    spinPosition_ = position < kSpinMinimum ? kSpinMinimum
                                            : (position > kSpinMaximum ? kSpinMaximum : position);
}

void TimeEntry::SetSpin(Field field) {
    // Both are read before SetSpinPosition and the assignment overwrite them. The field left
    // behind gets back the position the control had.
    const int remembered = spinPosition_;
    const Field before = spinField_;
    SetSpinPosition(Value(texts_[field]));
    spinField_ = field;
    if (before != field) {
        SetText(before, std::to_string(remembered));
        Exit(before);
    }
    Exit(field);
}

void TimeEntry::Step(int direction) {
    const int before = spinPosition_;
    SetSpinPosition(spinPosition_ + direction);
    // At either end of -1..99 the position does not move, and nothing is written.
    if (spinPosition_ == before) return;
    SetText(spinField_, std::to_string(spinPosition_));
    // The field shows two digits at once, also when no mouse release follows (a held
    // arrow, the keyboard).
    Exit(spinField_);
}

int TimeEntry::TakeSelection() {
    // Hands the field out once. A second call gives -1 until another field is emptied.
    const int field = selectField_;
    selectField_ = -1;
    return field;
}

void TimeEntry::Changed(Field field) {
    switch (field) {
        case Hour:
            HourChange();
            break;
        case Minute:
            MinChange();
            break;
        case Second:
            SecChange();
            break;
    }
}

bool TimeEntry::CommonChecks(Field field) {
    std::string& text = texts_[field];
    if (text.empty()) {
        selectField_ = field;
        SetText(field, "0");
        return true;
    }
    // Only digits can be typed, but a pasted text or a hand-edited settings file can
    // hold anything: such a text counts as 0. A text longer than two characters (from a
    // settings file) is written back as its plain number, which the edit can show.
    if (!IsDecimal(text)) {
        SetText(field, "00");
        return true;
    }
    const int value = Value(text);
    // "-0" is no number a field shows.
    if (value == 0 && text[0] == '-') {
        SetText(field, "00");
        return true;
    }
    // "007" is rewritten as "7", and Exit pads it later. "100" is not rewritten here and goes on
    // to the field's range checks.
    if (text.size() > 2 && value >= 0 && value <= 99) {
        SetText(field, std::to_string(value));
        return true;
    }
    return false;
}

void TimeEntry::HourChange() {
    if (CommonChecks(Hour)) return;
    const int value = Value(texts_[Hour]);
    if (value > 99) {
        SetText(Hour, "99");
        return;
    }
    if (value < 0) {
        SetText(Hour, "00");
        return;
    }
    SetTime();
}

void TimeEntry::MinChange() {
    if (CommonChecks(Minute)) return;
    const int value = Value(texts_[Minute]);
    // "75" minutes with hours "01": minutes become "15" and hours "2", padded to "02". At hours 99
    // the carry writes "100", which HourChange caps at "99".
    if (value >= 60) {
        SetText(Minute, std::to_string(value % 60));
        SetText(Hour, std::to_string(Value(texts_[Hour]) + 1));
        Exit(Hour);
        if (spinField_ == Minute) SetSpinPosition(Value(texts_[Minute]));
    } else if (value < 0) {
        SetText(Minute, "59");
        // With hours "00" there is nothing to borrow: 00:-1 becomes 00:59.
        if (texts_[Hour] != "00") {
            SetText(Hour, std::to_string(Value(texts_[Hour]) - 1));
            Exit(Hour);
        }
        if (spinField_ == Minute) SetSpinPosition(Value(texts_[Minute]));
    }
    SetTime();
}

void TimeEntry::SecChange() {
    if (CommonChecks(Second)) return;
    const int value = Value(texts_[Second]);
    if (value > 59) {
        SetText(Second, std::to_string(value % 60));
        SetText(Minute, std::to_string(Value(texts_[Minute]) + 1));
        Exit(Minute);
        if (spinField_ == Second) SetSpinPosition(Value(texts_[Second]));
    } else if (value < 0) {
        SetText(Second, "59");
        const auto zero = [](const std::string& text) { return text == "00" || text == "0"; };
        // Example: 01:00:-1 makes seconds "59", then minutes "-1". MinChange borrows from the
        // hours, giving 00:59:59. At 00:00 the seconds only wrap to 59.
        if (!zero(texts_[Hour]) || !zero(texts_[Minute])) {
            SetText(Minute, std::to_string(Value(texts_[Minute]) - 1));
            Exit(Minute);
        }
        if (spinField_ == Second) SetSpinPosition(Value(texts_[Second]));
    }
    SetTime();
}

void TimeEntry::SetTime() {
    // Hundredths are 360000 per hour, 6000 per minute and 100 per second. 64 bits hold 99:99:99
    // without overflow. 00:01:30 gives 9000.
    const int64_t total = int64_t{Value(texts_[Hour])} * 360000 +
                          int64_t{Value(texts_[Minute])} * 6000 +
                          int64_t{Value(texts_[Second])} * 100;
    // The smallest nonzero total is 100, so only 00:00:00 falls below 10 and is raised to 20.
    timePerMove_ = total < 10 ? 20u : static_cast<uint32_t>(total);
}

}  // namespace trevalk
