// A plain implementation of the window interface for the command line and the tests:
// it keeps what the window would show, plays moves through the game record, and lets a
// test act from inside the event pump (a cancel or a move-now request, for instance).
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "control/game.h"
#include "control/searchui.h"

namespace trevalk {

class PlainUi : public SearchUi {
public:
    // Installs its event pump into engine's hooks (and takes it out again on
    // destruction); moves are recorded in game.
    PlainUi(Engine& engine, GameRecord& game);
    ~PlainUi() override;
    PlainUi(const PlainUi&) = delete;
    PlainUi& operator=(const PlainUi&) = delete;

    // What the window would show.
    std::string status;
    std::string variation;
    SearchInfo info{};
    std::array<std::string, 8> fields{};  // value fields 1..7 set by SetSearchField
    bool labelsCentered = false;
    BoardCursor cursor = BoardCursor::Cross;
    bool controlsEnabled = true;
    int movesPlayed = 0;

    // Settings the computations read.
    bool twoPersons = false;
    bool computerVsComputer = false;
    bool winBlinkRunning = false;

    // Called from the event pump (the search's and the drivers').
    std::function<void()> onPump;
    long pumpCalls = 0;

    void SetStatusText(const std::string& text) override { status = text; }
    void SetVariationText(const std::string& text) override { variation = text; }
    void ShowSearchInfo(const SearchInfo& texts) override { info = texts; }
    void SetSearchField(int field, const std::string& text) override;
    void LeftAlignSearchLabels() override { labelsCentered = false; }
    void CenterSearchLabels() override { labelsCentered = true; }
    void SetBoardCursor(BoardCursor c) override { cursor = c; }
    void EnableGameControls(bool enabled) override { controlsEnabled = enabled; }
    void PlayMove(int32_t column, int32_t row) override;
    bool TwoPersonsMode() const override { return twoPersons; }
    bool ComputerVsComputer() const override { return computerVsComputer; }
    bool WinBlinkRunning() const override { return winBlinkRunning; }
    bool GameOver() const override;
    void PumpEvents() override;
    // The key itself: tests and the command line read the keys, not translations.
    std::string Text(const char* key) const override { return key; }

private:
    Engine& engine_;
    GameRecord& game_;
};

}  // namespace trevalk
