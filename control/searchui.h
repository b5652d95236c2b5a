// The interface through which the computer move and the analysis show their progress:
// the search figures as numbers, status texts, the board cursor and the controls, and the
// pump that the search calls at every node, through which a cancel or a move-now request
// arrives. The main window implements the display part and the session's worker the pump
// (session.h); the command line and the tests use PlainUi (plainui.h).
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
    // The running figures of a computer move or a win search, about once a second while
    // it runs: nodes so far, milliseconds since its start, table fill in per mille.
    virtual void ShowLiveFigures(uint64_t nodes, uint32_t milliseconds, uint32_t fillPermille) {
        (void)nodes;
        (void)milliseconds;
        (void)fillPermille;
    }

    // Called by the search at every node and by the proofs every few milliseconds: passes
    // a cancel or a move-now request into the engine's stop flags. A display on the
    // owner's thread of a session never sees it.
    virtual void PumpEvents() {}
    // The message text of a message key ("_mymove", ...).
    virtual std::string Text(const char* key) const = 0;
};

}  // namespace trevalk
