#include "plainui.h"

#include "game.h"
#include "state.h"

namespace trevalk {
namespace {

PlainUi* pumpTarget = nullptr;

void PumpTrampoline() {
    if (pumpTarget != nullptr) pumpTarget->PumpEvents();
}

}  // namespace

PlainUi::PlainUi() {
    pumpTarget = this;
    hooks.eventPump = PumpTrampoline;
}

PlainUi::~PlainUi() {
    if (pumpTarget == this) {
        pumpTarget = nullptr;
        hooks.eventPump = nullptr;
    }
}

void PlainUi::SetSearchField(int field, const std::string& text) {
    if (field >= 1 && field <= 7) fields[field] = text;
}

void PlainUi::PlayMove(int32_t column, int32_t row) {
    if (RecordMove(column, row) != MoveOutcome::Refused) ++movesPlayed;
}

bool PlainUi::GameOver() const { return game.gameOver; }

void PlainUi::PumpEvents() {
    ++pumpCalls;
    if (onPump) onPump();
}

}  // namespace trevalk
