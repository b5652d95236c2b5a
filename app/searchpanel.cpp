#include "app/searchpanel.h"

#include <QLabel>

namespace trevalk {
namespace {

// The seven rows: label field, default label, value field and sample value.
struct RowEntry {
    const char* labelName;
    const char* label;
    const char* valueName;
    const char* value;
};
constexpr RowEntry kRowEntries[SearchPanel::kRows] = {
    {"pnlZug1", " Zug", "pnlZug2", "3"},
    {"pnlTiefe1", " Tiefe", "pnlTiefe2", "27.1/29"},
    {"pnlWert1", " Wert", "pnlWert2", "967"},
    {"pnlNodes1", " kKn.", "pnlNodes2", "3253264"},
    {"pnlTime1", " Zeit", "pnlTime2", "1:05 h"},
    {"pnlNodesPerSec1", " kKn/s", "pnlNodesPerSec2", "463"},
    {"pnlHash1", " Hash", "pnlHash2", "100%"},
};
constexpr int kRowHeight = 18;
constexpr int kLabelWidth = 44;
constexpr int kValueWidth = 59;

}  // namespace

SearchPanel::SearchPanel(QWidget* parent, QLabel* variationLine)
    : QFrame(parent), variationLine_(variationLine) {
    setFrameStyle(QFrame::Panel | QFrame::Raised);
    setLineWidth(1);
    for (int k = 0; k < kRows; ++k) {
        const RowEntry& row = kRowEntries[k];
        auto* label = new QLabel(QString::fromUtf8(row.label), this);
        label->setObjectName(row.labelName);
        label->setGeometry(1, k * kRowHeight, kLabelWidth, kRowHeight);
        auto* value = new QLabel(QString::fromUtf8(row.value), this);
        value->setObjectName(row.valueName);
        value->setGeometry(1 + kLabelWidth, k * kRowHeight, kValueWidth, kRowHeight);
        value->setAlignment(Qt::AlignCenter);
        for (QLabel* field : {label, value}) {
            field->setTextFormat(Qt::PlainText);
            field->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        }
        labels_[static_cast<size_t>(k)] = label;
        values_[static_cast<size_t>(k)] = value;
    }
    SetLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void SearchPanel::SetRow(int row, const QString& label, const QString& value) {
    if (row < 0 || row >= kRows) return;
    labels_[static_cast<size_t>(row)]->setText(label);
    values_[static_cast<size_t>(row)]->setText(value);
}

void SearchPanel::SetValue(int row, const QString& value) {
    if (row < 0 || row >= kRows) return;
    values_[static_cast<size_t>(row)]->setText(value);
}

void SearchPanel::SetLabelAlignment(Qt::Alignment alignment) {
    for (QLabel* label : labels_) label->setAlignment(alignment);
}

void SearchPanel::SetVariation(const QString& text) {
    variationLine_->setText(text);
}

}  // namespace trevalk
