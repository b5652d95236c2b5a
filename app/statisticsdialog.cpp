#include "app/statisticsdialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayoutItem>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace trevalk {
namespace {

size_t CountIndex(int level, bool personYellow, int column) {
    return static_cast<size_t>(((level - 1) * 2 + (personYellow ? 0 : 1)) * 3 + column);
}

}  // namespace

StatisticsDialog::StatisticsDialog(QWidget* parent, std::function<void()> reset)
    : QDialog(parent),
      resetTally_(std::move(reset)),
      grid_(new QGridLayout),
      reset_(new QPushButton(this)),
      close_(new QPushButton(this)),
      counts_(static_cast<size_t>(kLevelCount * 2 * 3)) {
    setObjectName("StatisticsDialog");
    reset_->setObjectName("btnResetStatistics");
    close_->setObjectName("btnCloseStatistics");
    close_->setDefault(true);
    grid_->setHorizontalSpacing(12);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(reset_);
    buttons->addStretch();
    buttons->addWidget(close_);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid_);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    connect(close_, &QPushButton::clicked, this, &QDialog::accept);
    connect(reset_, &QPushButton::clicked, this, [this] {
        if (resetTally_) resetTally_();
        Build();
    });
}

void StatisticsDialog::SetTexts(const Texts& texts) {
    texts_ = texts;
    setWindowTitle(texts.title);
    reset_->setText(texts.reset);
    close_->setText(texts.close);
    Build();
}

void StatisticsDialog::Show(const ResultsTally& tally) {
    shown_ = &tally;
    Build();
}

QString StatisticsDialog::Count(int level, bool personYellow, int column) const {
    if (level < 1 || level > kLevelCount || column < 0 || column > 2) return {};
    return counts_[CountIndex(level, personYellow, column)];
}

void StatisticsDialog::Build() {
    while (QLayoutItem* item = grid_->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    const auto add = [this](const QString& text, int row, int column, Qt::Alignment align,
                            bool bold = false, int span = 1) {
        auto* label = new QLabel(text, this);
        label->setTextFormat(Qt::PlainText);
        if (bold) {
            QFont font = label->font();
            font.setBold(true);
            label->setFont(font);
        }
        grid_->addWidget(label, row, column, 1, span, align);
        return label;
    };
    // Two header rows: the person's colour over its three columns, then the results.
    add(texts_.colour, 0, 1, Qt::AlignLeft, true);
    add(texts_.yellow, 0, 2, Qt::AlignCenter, true, 3);
    add(texts_.red, 0, 6, Qt::AlignCenter, true, 3);
    add(texts_.level, 1, 0, Qt::AlignLeft, true);
    for (const int first : {2, 6}) {
        add(texts_.won, 1, first, Qt::AlignRight, true);
        add(texts_.drawn, 1, first + 1, Qt::AlignRight, true);
        add(texts_.lost, 1, first + 2, Qt::AlignRight, true);
    }
    grid_->setColumnMinimumWidth(5, 16);
    for (int level = 1; level <= kLevelCount; ++level) {
        const int row = level + 1;
        const QString name = level <= texts_.levelNames.size() ? texts_.levelNames[level - 1]
                                                               : QString::number(level);
        add(QString("%1 %2").arg(level).arg(QString(name).remove('&')), row, 0, Qt::AlignLeft);
        for (const bool yellow : {true, false}) {
            const ResultCounts counts =
                shown_ != nullptr ? shown_->Counts(level, yellow) : ResultCounts{};
            const int values[] = {counts.won, counts.drawn, counts.lost};
            for (int column = 0; column < 3; ++column) {
                const QString text = QString::number(values[column]);
                counts_[CountIndex(level, yellow, column)] = text;
                add(text, row, (yellow ? 2 : 6) + column, Qt::AlignRight);
            }
        }
    }
}

}  // namespace trevalk
