// A plain implementation of the window interface for the command line and the tests:
// it keeps what the window would show, and lets a test act from inside the event pump
// (a cancel or a move-now request, for instance).
#pragma once

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "control/searchui.h"
#include "engine/engine.h"

namespace trevalk {

class PlainUi : public SearchUi {
  public:
    // Installs its event pump and status line into engine's hooks (and takes them out
    // again on destruction).
    explicit PlainUi(Engine& engine);
    // A display only (a session's): no engine, no pump.
    PlainUi() = default;
    ~PlainUi() override;
    PlainUi(const PlainUi&) = delete;
    PlainUi& operator=(const PlainUi&) = delete;

    // What the window would show.
    std::string status;
    std::string variation;
    std::optional<SearchReport> report;   // the figures shown; none once they are emptied
    bool columnRows = false;              // the rows show the columns 1..7
    std::array<std::string, 8> fields{};  // the value fields 1..7 SetSearchField set
    BoardCursor cursor = BoardCursor::Cross;
    bool controlsEnabled = true;

    // Called from the event pump (the search's and the drivers').
    std::function<void()> onPump;
    long pumpCalls = 0;
    // The running figures' calls (ShowLiveFigures).
    long liveFigureCalls = 0;

    void SetStatusText(const std::string& text) override { status = text; }
    void SetVariationText(const std::string& text) override { variation = text; }
    void ShowSearchReport(const SearchReport& shown) override;
    void ClearSearchFigures() override;
    void ShowColumnRows() override;
    void SetSearchField(int field, const std::string& text) override;
    void SetBoardCursor(BoardCursor c) override { cursor = c; }
    void EnableGameControls(bool enabled) override { controlsEnabled = enabled; }
    void ShowLiveFigures(uint64_t, uint32_t, uint32_t) override { ++liveFigureCalls; }
    void PumpEvents() override;
    // The key itself: tests and the command line read the keys, not translations.
    std::string Text(const char* key) const override { return key; }

  private:
    Engine* engine_ = nullptr;
};

}  // namespace trevalk
