// The search figures of the main window: seven rows of a label field and a value field
// (move, depth, value, nodes, time, speed, table fill) and the principal-variation line.
// It shows what it is given; the texts come from the window.
#pragma once

#include <QFrame>
#include <QString>
#include <array>

class QLabel;

namespace trevalk {

class SearchPanel : public QFrame {
    Q_OBJECT
  public:
    static constexpr int kRows = 7;

    // variationLine: the line elsewhere in the window that shows the principal variation.
    SearchPanel(QWidget* parent, QLabel* variationLine);

    // Row 0..6; other rows are ignored.
    void SetRow(int row, const QString& label, const QString& value);
    void SetValue(int row, const QString& value);
    void SetLabelAlignment(Qt::Alignment alignment);
    void SetVariation(const QString& text);

  private:
    std::array<QLabel*, kRows> labels_{};
    std::array<QLabel*, kRows> values_{};
    QLabel* variationLine_;
};

}  // namespace trevalk
