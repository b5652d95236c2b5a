// The search display: the information line, the principal-variation line and the seven
// label/value rows of the search figures, worded with the loaded language's texts.
#include <QLabel>

#include "app/mainform.h"
#include "app/searchpanel.h"
#include "control/displaytext.h"

namespace trevalk {
namespace {

// The rows of the display, top to bottom.
enum Row { kMoveRow, kDepthRow, kValueRow, kNodesRow, kTimeRow, kSpeedRow, kFillRow };

// Value fields hold at most this many characters.
constexpr qsizetype kMaxValueLength = 255;

}  // namespace

void Tmainform::SetStatusText(const std::string& text) {
    pnlStatus_->setText(QString::fromStdString(text));
}

void Tmainform::SetVariationText(const std::string& text) {
    searchPanel_->SetVariation(QString::fromStdString(text));
}

void Tmainform::ShowLiveFigures(uint64_t nodes, uint32_t ms, uint32_t fillPermille) {
    // Rows 4..7 of the display: nodes, time, speed, table fill; the move, depth and
    // value wait for the search's own report.
    SetSearchField(kNodesRow + 1, KiloNodesText(nodes));
    SetSearchField(kTimeRow + 1, FormatElapsed(ms));
    SetSearchField(kSpeedRow + 1, SpeedText(nodes, ms));
    SetSearchField(kFillRow + 1, TableFillText(fillPermille));
}

void Tmainform::ShowSearchReport(const SearchReport& report) {
    using Stage = SearchReport::Stage;
    // Each row shows a blank and its label, then the value. The move chosen and the move
    // of the win search's first look set their move apart; that look shows no value yet.
    const bool setApart = report.stage == Stage::MoveChosen || report.stage == Stage::QuickSearch;
    const QString gap = setApart ? " " : "";
    const QString valueGap = report.stage == Stage::QuickSearch ? " " : "";
    const auto show = [this](Row row, const QString& label, const QString& value) {
        searchPanel_->SetRow(row, " " + label, value.left(kMaxValueLength));
    };
    const auto text = [this](const char* key) { return QString::fromStdString(Text(key)); };
    const auto figure = [](const std::string& figureText) {
        return QString::fromStdString(figureText);
    };
    show(kMoveRow, text("_zug") + gap + gap, gap + QString::number(report.column));
    show(kDepthRow, text("_depthx"), figure(DepthText(report)));
    show(kValueRow, text("_wert"), valueGap + QString::number(report.value));
    show(kNodesRow, text("_kNodes"), figure(KiloNodesText(report.nodes)));
    show(kTimeRow, text("_Time"), figure(FormatElapsed(report.milliseconds)));
    show(kSpeedRow, text("_kNodes") + "/s ",
         " " + figure(SpeedText(report.nodes, report.milliseconds)));
    show(kFillRow, text("_hash"), figure(TableFillText(report.tableFillPermille)));
    LeftAlignSearchLabels();
    // The computer move's figures come with its principal variation.
    if (report.stage == Stage::Deepening || report.stage == Stage::MoveChosen)
        SetVariationText(PrincipalVariationText(report.principalVariation, Text("_Hauptvariante")));
}

void Tmainform::ClearSearchFigures() {
    for (int row = 0; row < SearchPanel::kRows; ++row) searchPanel_->SetRow(row, " ", " ");
    LeftAlignSearchLabels();
}

void Tmainform::ShowColumnRows() {
    // The labels name the columns; the verdicts replace the question marks as they come.
    for (int row = 0; row < SearchPanel::kRows; ++row)
        searchPanel_->SetRow(row, " " + QString::number(row + 1), "?");
    CenterSearchLabels();
}

void Tmainform::SetSearchField(int field, const std::string& text) {
    searchPanel_->SetValue(field - 1, QString::fromStdString(text));
}

void Tmainform::LeftAlignSearchLabels() {
    searchPanel_->SetLabelAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void Tmainform::CenterSearchLabels() {
    searchPanel_->SetLabelAlignment(Qt::AlignCenter);
}

}  // namespace trevalk
