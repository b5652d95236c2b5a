// The results table (Statistik): the person's games against the computer won, drawn and
// lost, one row per strength level, for each of the person's colours, with a button that
// resets the tally. The window owns the tally; the dialog shows it and asks for a reset.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "control/resultstally.h"

class QGridLayout;
class QPushButton;

namespace trevalk {

class StatisticsDialog : public QDialog {
    Q_OBJECT
  public:
    struct Texts {
        QString title, level, colour, yellow, red, won, drawn, lost, reset, close;
        QStringList levelNames;  // kLevelCount names, the lowest level first
    };
    // reset: empties the window's tally (the dialog then shows it again).
    StatisticsDialog(QWidget* parent, std::function<void()> reset);

    void SetTexts(const Texts& texts);
    // Fills the table from tally.
    void Show(const ResultsTally& tally);
    // For the tests: the text of a count (level 1..kLevelCount; column 0..2: won, drawn,
    // lost).
    QString Count(int level, bool personYellow, int column) const;
    QPushButton* ResetButton() const { return reset_; }

  private:
    void Build();

    std::function<void()> resetTally_;
    Texts texts_;
    QGridLayout* grid_;
    QPushButton* reset_;
    QPushButton* close_;
    const ResultsTally* shown_ = nullptr;
    std::vector<QString> counts_;  // per level, colour and column, as shown
};

}  // namespace trevalk
