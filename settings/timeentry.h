// The time per move as the time panel holds it: the texts of the hours, minutes and
// seconds fields, the up-down control's position and the field it steps, and the
// validation that runs on every change of a field. The validation works like a clock:
// a value past 59 carries into the next field, a step below 0 borrows from it. Every text
// a handler writes runs that field's change handler again, as the edit controls do, so
// one user action can run several handlers; the result is always that of the final texts.
//
// Free of Qt: the window copies the texts into its edit controls after every change.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace trevalk {

class TimeEntry {
  public:
    enum Field { Hour = 0, Minute = 1, Second = 2 };
    static constexpr int kSpinMinimum = -1;
    static constexpr int kSpinMaximum = 99;

    // 00:00:10 with the up-down control on the seconds at position 10.
    TimeEntry();

    const std::string& Text(Field field) const { return texts_[field]; }
    // Sets a field's text, as typing or a program would, and runs its change handler.
    void SetText(Field field, const std::string& text);
    // The exit handler: a text shorter than two characters gets a "0" in front.
    void Exit(Field field);

    // The computer's time in hundredths of a second; never below 10 (00:00:00 gives 20).
    uint32_t TimePerMove() const { return timePerMove_; }

    // The field the up-down control steps and its position.
    Field SpinField() const { return spinField_; }
    int SpinPosition() const { return spinPosition_; }
    void SetSpinPosition(int position);
    // Makes the up-down control step field: the field stepped so far gets back the
    // control's position and is padded, then field is padded.
    void SetSpin(Field field);
    // One click on the up-down control (+1 up, -1 down): the new position is written
    // into the stepped field, padded to two digits. Nothing at the end of the range.
    void Step(int direction);
    // The mouse button was released on the up-down control: pads the stepped field.
    void SpinReleased() { Exit(spinField_); }

    // The field whose text the last change emptied and replaced by "0", which the edit
    // control selects so that the next digit typed replaces it; reset by TakeSelection.
    int TakeSelection();

    // The integer value of a field's text; 0 for a text that is not a decimal number.
    static int Value(const std::string& text);

  private:
    void Changed(Field field);
    void HourChange();
    void MinChange();
    void SecChange();
    // Handles the cases every field shares. True when the handler is done.
    bool CommonChecks(Field field);
    void SetTime();

    std::array<std::string, 3> texts_;
    uint32_t timePerMove_ = 1000;
    Field spinField_ = Second;
    int spinPosition_ = 10;
    int selectField_ = -1;
};

}  // namespace trevalk
