/*
 * Builds the fixed-geometry time-per-move panel and keeps its three two-digit fields, the up-down
 * control and the unit menu in step with one TimeEntry. Typing, leaving a field, a step of the
 * control and a choice of the stepped field each change the entry first. ShowTime then copies the
 * entry's texts, selection and spin position back into the widgets and emits the time per move.
 * The panel filters the fields' key and focus events itself.
 */
#include "app/timepanel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalBlocker>

#include "app/widgets.h"

namespace trevalk {
namespace {

// A field's value is the index into fields_, kFieldEntries and kItems, whose entries all run hour,
// minute, second.
constexpr TimeEntry::Field kFields[] = {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second};

// The panel's labels: name, position and size, default caption.
struct LabelEntry {
    const char* name;
    int left, top, width, height;
    const char* caption;
};
constexpr LabelEntry kLabels[] = {
    {"lblHour", 8, 18, 28, 13, "Std."},
    {"lblMin", 36, 18, 28, 13, "Min."},
    {"lblSec", 64, 18, 28, 13, "Sek."},
};
// The caption is the starting text, so a new panel shows 00:00:10.
constexpr LabelEntry kFieldEntries[] = {
    {"edtHour", 8, 32, 24, 21, "00"},
    {"edtMin", 36, 32, 24, 21, "00"},
    {"edtSec", 64, 32, 24, 21, "10"},
};

}  // namespace

TimePanel::TimePanel(QWidget* parent) : QFrame(parent) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    auto* title = new QLabel(QString::fromUtf8("Zeit pro Zug"), this);
    title->setObjectName("lblTimerpermove");
    title->setGeometry(2, 3, 101, 14);
    title->setTextFormat(Qt::PlainText);
    title->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    title->setFont(SmallUnderlinedFont());
    for (const LabelEntry& entry : kLabels) {
        auto* label = new QLabel(QString::fromUtf8(entry.caption), this);
        label->setObjectName(entry.name);
        label->setGeometry(entry.left, entry.top, entry.width, entry.height);
        label->setTextFormat(Qt::PlainText);
    }
    for (const TimeEntry::Field field : kFields) {
        const LabelEntry& entry = kFieldEntries[field];
        auto* edit = new QLineEdit(QString::fromUtf8(entry.caption), this);
        edit->setObjectName(entry.name);
        edit->setGeometry(entry.left, entry.top, entry.width, entry.height);
        edit->setMaxLength(2);
        // The panel's eventFilter sees each key press and focus-out of the edit before the edit
        // does.
        edit->installEventFilter(this);
        fields_[field] = edit;
    }
    upDown_ = new UpDown(this);
    upDown_->setObjectName("spnSec");
    upDown_->setGeometry(88, 32, 13, 21);
    upDown_->SetRange(TimeEntry::kSpinMinimum, TimeEntry::kSpinMaximum);
    // Matches the seconds field's starting text "10".
    upDown_->SetPosition(10);
    // The up-down control writes nothing itself: the time entry decides what its steps
    // do to the fields (ShowTime copies the result).
    upDown_->SetAssociate(nullptr);
    noLimit_ = new QCheckBox(QString::fromUtf8("unendlich"), this);
    noLimit_->setObjectName("chkNoTime");
    noLimit_->setGeometry(8, 60, 92, 18);
    noLimit_->setFocusPolicy(Qt::NoFocus);

    // Connected only after the starting texts are set, so building the panel runs no validation.
    for (const TimeEntry::Field field : kFields) {
        connect(fields_[field], &QLineEdit::textChanged, this,
                [this, field] { TimeFieldChange(field); });
    }
    // The new position is compared with the entry's, which the control held before this step: at
    // 10, an up click gives 11 > 10, a step of +1.
    connect(upDown_, &UpDown::positionChanged, this, [this](int position) {
        // The control stood at the time entry's position before this step.
        entry_.Step(position > entry_.SpinPosition() ? 1 : -1);
        ShowTime();
    });
    // Only forwarded as the panel's signal; the entry learns of the release when SpinReleased is
    // called.
    connect(upDown_, &UpDown::released, this, &TimePanel::spinReleased);
    BuildContextMenu();
}

void TimePanel::BuildContextMenu() {
    auto* popTime = new QMenu(this);
    popTime->setObjectName("popTime");
    // The exclusive group lets one unit be checked at a time; seconds start checked, matching the
    // control starting on the seconds' value.
    auto* unitGroup = new QActionGroup(this);
    for (const auto& [name, caption] :
         {std::pair{"miSec", "Sekunden"}, std::pair{"miMin", "Minuten"},
          std::pair{"miHour", "Stunden"}}) {
        QAction* action = popTime->addAction(QString::fromUtf8(caption));
        action->setObjectName(name);
        action->setCheckable(true);
        action->setChecked(std::string_view(name) == "miSec");
        unitGroup->addAction(action);
    }
    // The check box is left out. CustomContextMenu replaces the edits' own standard menu with this
    // one.
    for (QWidget* widget :
         {static_cast<QWidget*>(this), findChild<QWidget*>("lblTimerpermove"),
          static_cast<QWidget*>(fields_[TimeEntry::Hour]),
          static_cast<QWidget*>(fields_[TimeEntry::Minute]),
          static_cast<QWidget*>(fields_[TimeEntry::Second]), static_cast<QWidget*>(upDown_)}) {
        widget->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(widget, &QWidget::customContextMenuRequested, this,
                [widget, popTime](const QPoint& at) { popTime->popup(widget->mapToGlobal(at)); });
    }
}

void TimePanel::SetTimeTexts(const std::string& hours, const std::string& minutes,
                             const std::string& seconds) {
    entry_.SetText(TimeEntry::Hour, hours);
    entry_.SetText(TimeEntry::Minute, minutes);
    entry_.SetText(TimeEntry::Second, seconds);
    // Drops any selection the validation asked for, so loading stored texts selects no field.
    entry_.TakeSelection();
    ShowTime();
}

void TimePanel::StartSpinOnSeconds() {
    // Set before SetSpinField, whose ShowTime moves the control to this position.
    entry_.SetSpinPosition(TimeEntry::Value(entry_.Text(TimeEntry::Second)));
    SetSpinField(TimeEntry::Second);
}

bool TimePanel::NoTimeLimit() const {
    return noLimit_->isChecked();
}
void TimePanel::SetNoTimeLimit(bool noLimit) {
    noLimit_->setChecked(noLimit);
}

void TimePanel::ShowTime() {
    const int selected = entry_.TakeSelection();
    for (const TimeEntry::Field field : kFields) {
        QLineEdit* edit = fields_[field];
        const QString text = QString::fromStdString(entry_.Text(field));
        // Unchanged fields are not rewritten, which keeps their caret where the user left it.
        if (edit->text() != text) {
            // The text comes from the time entry: no second round of validation.
            const QSignalBlocker quiet(edit);
            edit->setText(text);
        }
        if (selected == field) edit->setSelection(0, 2);
        // The field the up-down control steps has the tooltip colour.
        QPalette palette = edit->palette();
        palette.setColor(QPalette::Base, field == entry_.SpinField()
                                             ? palette.color(QPalette::ToolTipBase)
                                             : QApplication::palette(edit).color(QPalette::Base));
        edit->setPalette(palette);
    }
    // The control follows the entry, so after a carry or at a limit it stands where the entry put
    // it, not where the click moved it.
    upDown_->SetPosition(entry_.SpinPosition());
    emit timePerMoveChanged(TimePerMoveMs());
}

void TimePanel::TimeFieldChange(TimeEntry::Field field) {
    // The raw text goes into the entry; ShowTime may then rewrite this field with its signals
    // blocked.
    entry_.SetText(field, fields_[field]->text().toStdString());
    // Like an up-down control bound to its field, the next step starts from what the
    // field now shows.
    if (field == entry_.SpinField()) entry_.SetSpinPosition(TimeEntry::Value(entry_.Text(field)));
    ShowTime();
}

void TimePanel::TimeFieldExit(TimeEntry::Field field) {
    entry_.Exit(field);
    ShowTime();
}

void TimePanel::SetSpinField(TimeEntry::Field field) {
    entry_.SetSpin(field);
    static constexpr const char* kItems[] = {"miHour", "miMin", "miSec"};
    // The menu and its actions are descendants of the panel, so findChild finds the item; checking
    // it unchecks the other units.
    findChild<QAction*>(kItems[field])->setChecked(true);
    ShowTime();
}

void TimePanel::SpinReleased() {
    entry_.SpinReleased();
    ShowTime();
}

void TimePanel::PlaceUpDown() {
    const QLineEdit* seconds = fields_[TimeEntry::Second];
    // With the constructor's geometry: 64 + 24 + 2 = 90.
    upDown_->move(seconds->x() + seconds->width() + 2, upDown_->y());
}

bool TimePanel::eventFilter(QObject* watched, QEvent* event) {
    for (const TimeEntry::Field field : kFields) {
        if (watched != fields_[field]) continue;
        // Falls through to the base filter afterwards, so the edit still handles its focus-out.
        if (event->type() == QEvent::FocusOut) {
            TimeFieldExit(field);
        } else if (event->type() == QEvent::KeyPress) {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_F1) {
                emit helpRequested();
                return true;
            }
            // Return or Enter finishes the entry and gives the keys back to the board.
            if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
                TimeFieldExit(field);
                emit entryFinished();
                return true;
            }
            // Copying a field's text is always allowed, whatever text the key carries.
            if (key->matches(QKeySequence::Copy)) break;
            // Only digits and backspace reach the fields: other typed characters are
            // dropped; keys without a printable character (arrows, Delete) work as usual.
            const QString text = key->text();
            // Backspace and other control characters lie below space and pass, as do 0x7F and
            // digits: "a" is dropped, "7" reaches the edit.
            if (!text.isEmpty() && text[0] >= QChar(' ') && text[0] != QChar(0x7F) &&
                !(text[0] >= QChar('0') && text[0] <= QChar('9')))
                return true;
        }
        // Accepted keys and other objects' events go on to the base filter, which lets the watched
        // object handle them.
        break;
    }
    return QFrame::eventFilter(watched, event);
}

}  // namespace trevalk
