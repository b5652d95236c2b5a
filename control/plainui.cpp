#include "control/plainui.h"

namespace trevalk {

PlainUi::PlainUi(Engine& engine, GameRecord& game) : engine_(engine), game_(game) {
    engine_.hooks.context = this;
    engine_.hooks.eventPump = [](void* ui) { static_cast<PlainUi*>(ui)->PumpEvents(); };
}

PlainUi::~PlainUi() {
    if (engine_.hooks.context == this) {
        engine_.hooks.context = nullptr;
        engine_.hooks.eventPump = nullptr;
    }
}

void PlainUi::SetSearchField(int field, const std::string& text) {
    if (field >= 1 && field <= 7) fields[field] = text;
}

void PlainUi::PlayMove(int32_t column, int32_t row) {
    if (RecordMove(engine_, game_, column, row) != MoveOutcome::Refused) ++movesPlayed;
}

bool PlainUi::GameOver() const { return game_.gameOver; }

void PlainUi::PumpEvents() {
    ++pumpCalls;
    if (onPump) onPump();
}

}  // namespace trevalk
