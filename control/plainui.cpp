#include "control/plainui.h"

#include "control/displaytext.h"

namespace trevalk {

PlainUi::PlainUi(Engine& engine) : engine_(&engine) {
    engine_->hooks.context = this;
    engine_->hooks.eventPump = [](void* ui) { static_cast<PlainUi*>(ui)->PumpEvents(); };
    engine_->hooks.showStatus = [](void* ui, const char* key) {
        static_cast<PlainUi*>(ui)->SetStatusText(key);
    };
}

PlainUi::~PlainUi() {
    if (engine_ != nullptr && engine_->hooks.context == this) {
        engine_->hooks.context = nullptr;
        engine_->hooks.eventPump = nullptr;
        engine_->hooks.showStatus = nullptr;
    }
}

void PlainUi::ShowSearchReport(const SearchReport& shown) {
    report = shown;
    columnRows = false;
    // The window shows the principal variation with the computer move's figures.
    if (shown.stage == SearchReport::Stage::Deepening ||
        shown.stage == SearchReport::Stage::MoveChosen) {
        variation = PrincipalVariationText(shown.principalVariation, Text("_Hauptvariante"));
    }
}

void PlainUi::ClearSearchFigures() {
    report.reset();
    columnRows = false;
}

void PlainUi::ShowColumnRows() {
    report.reset();
    columnRows = true;
}

void PlainUi::SetSearchField(int field, const std::string& text) {
    if (field >= 1 && field <= 7) fields[field] = text;
}

void PlainUi::PumpEvents() {
    ++pumpCalls;
    if (onPump) onPump();
}

}  // namespace trevalk
