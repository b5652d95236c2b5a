// The time per move of the main window: the hours, minutes and seconds fields with the
// up-down control that steps one of them, the "unendlich" check box and the context menu
// that chooses the stepped field. Every change of a field runs the time entry's
// validation with carry and borrow (settings/timeentry.h) and shows its result; the
// panel then reports the time per move.
#pragma once

#include <QFrame>
#include <array>
#include <cstdint>
#include <string>

#include "settings/timeentry.h"

class QCheckBox;
class QLineEdit;
class QMenu;

namespace trevalk {

class UpDown;

class TimePanel : public QFrame {
    Q_OBJECT
  public:
    explicit TimePanel(QWidget* parent);

    const TimeEntry& Entry() const { return entry_; }
    uint64_t TimePerMoveMs() const { return uint64_t{entry_.TimePerMove()} * 10; }
    QLineEdit* Field(TimeEntry::Field field) const { return fields_[field]; }

    // The stored texts, each run through its field's validation ("75" seconds shows as
    // 00:01:15); the up-down control then steps the seconds from what they show.
    void SetTimeTexts(const std::string& hours, const std::string& minutes,
                      const std::string& seconds);
    // The up-down control steps the seconds, starting from what they show.
    void StartSpinOnSeconds();
    bool NoTimeLimit() const;
    void SetNoTimeLimit(bool noLimit);

    // edtHourChange, edtMinChange, edtSecChange: a field's text changed (typed, pasted).
    void TimeFieldChange(TimeEntry::Field field);
    // edtHourExit, ...: a text shorter than two digits gets its leading zero.
    void TimeFieldExit(TimeEntry::Field field);
    // The up-down control steps field from now on (the context menu's items).
    void SetSpinField(TimeEntry::Field field);
    // The mouse button was released on the up-down control.
    void SpinReleased();
    // Puts the up-down control right beside the seconds field.
    void PlaceUpDown();

  signals:
    // After every change of the fields: the computer's time per move.
    void timePerMoveChanged(uint64_t milliseconds);
    // The help key in a field.
    void helpRequested();
    // Return or Enter in a field: the entry is finished.
    void entryFinished();
    // A mouse button was released on the up-down control.
    void spinReleased();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Copies the time entry into the three fields and the up-down control.
    void ShowTime();
    void BuildContextMenu();

    TimeEntry entry_;
    std::array<QLineEdit*, 3> fields_{};
    UpDown* upDown_ = nullptr;
    QCheckBox* noLimit_ = nullptr;
};

}  // namespace trevalk
