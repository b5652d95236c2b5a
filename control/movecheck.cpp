#include "control/movecheck.h"

#include <array>

namespace trevalk {
namespace {

constexpr int kColumns = 7;
constexpr int kRows = 6;

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

std::string_view TrimEnd(std::string_view text) {
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    return text;
}

// A board of its own, filled from the bottom (row 0), for the rules alone.
class RulesBoard {
  public:
    // Drops a disc of side (1 or 2) into column (0..6); false for a full column.
    bool Drop(int column, int side) {
        const int row = height_[static_cast<size_t>(column)];
        if (row >= kRows) return false;
        cells_[static_cast<size_t>(column)][static_cast<size_t>(row)] = side;
        ++height_[static_cast<size_t>(column)];
        lastColumn_ = column;
        lastRow_ = row;
        return true;
    }

    // Does the disc dropped last complete a line of four?
    bool LastMakesFour() const {
        const int side = At(lastColumn_, lastRow_);
        constexpr std::array<std::array<int, 2>, 4> kDirections = {
            {{{1, 0}}, {{0, 1}}, {{1, 1}}, {{1, -1}}}};
        for (const auto& d : kDirections) {
            int count = 1;
            for (int sign : {1, -1})
                for (int step = 1; step < 4; ++step) {
                    if (At(lastColumn_ + sign * step * d[0], lastRow_ + sign * step * d[1]) != side)
                        break;
                    ++count;
                }
            if (count >= 4) return true;
        }
        return false;
    }

  private:
    int At(int column, int row) const {
        if (column < 0 || column >= kColumns || row < 0 || row >= kRows) return 0;
        return cells_[static_cast<size_t>(column)][static_cast<size_t>(row)];
    }

    std::array<std::array<int, kRows>, kColumns> cells_{};
    std::array<int, kColumns> height_{};
    int lastColumn_ = 0;
    int lastRow_ = 0;
};

// Plays the column digits of moves from the empty board until the first one that cannot
// be played.
MovesCheck CheckMoves(std::string_view moves) {
    MovesCheck check;
    RulesBoard board;
    for (size_t i = 0; i < moves.size(); ++i) {
        const char digit = moves[i];
        MovesProblem problem = MovesProblem::None;
        if (check.end != GameEnd::Open) {
            problem = MovesProblem::MoveAfterEnd;
        } else if (digit < '1' || digit > '7') {
            problem = MovesProblem::BadCharacter;
        } else if (!board.Drop(digit - '1', i % 2 == 0 ? 1 : 2)) {
            problem = MovesProblem::FullColumn;
        }
        if (problem != MovesProblem::None) {
            check.problem = problem;
            check.problemMove = i + 1;
            return check;
        }
        check.moves += digit;
        if (board.LastMakesFour())
            check.end = i % 2 == 0 ? GameEnd::YellowWins : GameEnd::RedWins;
        else if (check.moves.size() == kColumns * kRows)
            check.end = GameEnd::Draw;
    }
    return check;
}

}  // namespace

MovesCheck CheckMoveString(std::string_view text) {
    text = TrimEnd(text);
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    return CheckMoves(text);
}

MovesCheck CheckPositionFile(std::string_view bytes) {
    bytes = TrimEnd(bytes);
    MovesCheck check;
    if (bytes.empty()) {
        check.problem = MovesProblem::EmptyFile;
    } else if (bytes.front() < '0' || bytes.front() > '9') {
        check.problem = MovesProblem::NoMarker;
    } else {
        check = CheckMoves(bytes.substr(1));
    }
    return check;
}

const char* MovesProblemKey(MovesProblem problem) {
    switch (problem) {
        case MovesProblem::None:
            return "";
        case MovesProblem::EmptyFile:
            return "FileEmpty";
        case MovesProblem::NoMarker:
            return "FileNoMarker";
        case MovesProblem::BadCharacter:
            return "MoveBadCharacter";
        case MovesProblem::FullColumn:
            return "MoveFullColumn";
        case MovesProblem::MoveAfterEnd:
            return "MoveAfterEnd";
    }
    return "";
}

const char* GameEndKey(GameEnd end) {
    switch (end) {
        case GameEnd::Open:
            return "";
        case GameEnd::YellowWins:
            return "YellowWins";
        case GameEnd::RedWins:
            return "RedWins";
        case GameEnd::Draw:
            return "GameDrawn";
    }
    return "";
}

}  // namespace trevalk
