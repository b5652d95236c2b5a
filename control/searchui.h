// The interface through which the computer move and the analysis show their progress:
// the search figures as numbers, status texts, the board cursor and the controls, and the
// event pump through which a cancel or a move-now request arrives. The main window
// implements it; the command line and the tests use PlainUi (plainui.h).
#pragma once

#include <cstdint>
#include <string>

#include "control/searchreport.h"

namespace trevalk {

enum class BoardCursor { Arrow, Cross, Hourglass };

class SearchUi {
  public:
    virtual ~SearchUi() = default;

    virtual void SetStatusText(const std::string& text) = 0;
    virtual void SetVariationText(const std::string& text) = 0;
    // The figures of a search; the display words them with its own texts.
    virtual void ShowSearchReport(const SearchReport& report) = 0;
    // Empties the seven rows of figures.
    virtual void ClearSearchFigures() = 0;
    // Turns the seven rows into the columns 1..7, each still without a verdict.
    virtual void ShowColumnRows() = 0;
    // The value field of row 1..7 (with the column rows: of column 1..7).
    virtual void SetSearchField(int field, const std::string& text) = 0;
    virtual void SetBoardCursor(BoardCursor cursor) = 0;
    virtual void EnableGameControls(bool enabled) = 0;

    // Lets the window handle its pending events (a cancel sets the engine's stop flags).
    virtual void PumpEvents() = 0;
    // The message text of a message key ("_mymove", ...).
    virtual std::string Text(const char* key) const = 0;
};

}  // namespace trevalk
