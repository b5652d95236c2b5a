// The search display: the information line, the principal-variation line and the seven
// label/value rows of the search figures.
#include <QLabel>

#include "control/displaytext.h"
#include "engine/hashtable.h"
#include "app/mainform.h"
#include "app/searchpanel.h"
#include "control/stopwatch.h"

namespace trevalk {
namespace {

// Row of the display (0..6) that shows each text of ShowSearchInfo, whose order is
// move, value, depth, time, nodes, speed, hash; the rows read move, depth, value,
// nodes, time, speed, hash.
constexpr int kRowOfText[7] = {0, 2, 1, 4, 3, 5, 6};

}  // namespace

void Tmainform::SetStatusText(const std::string& text) {
    pnlStatus_->setText(QString::fromStdString(text));
}

void Tmainform::SetVariationText(const std::string& text) {
    searchPanel_->SetVariation(QString::fromStdString(text));
}

void Tmainform::RefreshLiveFigures() {
    // Rows 4..7 of the display: nodes, time, speed, table fill; the move, depth and
    // value wait for the search's own report.
    const uint32_t ms = ElapsedMs();
    const uint64_t nodes = engine_.search.nodeCount;
    SetSearchField(4, std::to_string(nodes / 1000));
    SetSearchField(5, FormatElapsed(ms));
    SetSearchField(6, std::to_string(ms > 0 ? nodes / ms : 0));
    SetSearchField(7, HashFillText(engine_.tt));
}

void Tmainform::ShowSearchInfo(const SearchInfo& texts) {
    // Each text is label ":" value: the label field shows a blank and the text before
    // the first colon, the value field at most 255 characters after it. A text without
    // a colon goes whole into the value field.
    for (size_t i = 0; i < texts.size(); ++i) {
        const QString text = QString::fromStdString(texts[i]);
        const qsizetype colon = text.indexOf(':');
        searchPanel_->SetRow(kRowOfText[i], " " + (colon > 0 ? text.left(colon) : QString()),
                             text.mid(colon + 1, 255));
    }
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

void Tmainform::ShowPrincipalVariation() {
    SetVariationText(PrincipalVariationText(engine_.tables, Text("_Hauptvariante")));
}

}  // namespace trevalk
