#include "game.h"

#include <cstring>

#include "board.h"

namespace trevalk {

GameRecord game;

int32_t LandingRow(int32_t c) {
    if (c < 0 || c > 6) return -1;
    for (int32_t r = 5; r >= 0; --r)
        if (pos.board[c + 1][r + 1] == kEmpty) return r;
    return -1;
}

bool FindFourInRow(int32_t value) {
    static constexpr int directions[4][2] = {{1, 1}, {1, 0}, {1, -1}, {0, 1}};
    const auto& b = pos.board;
    for (int k = 1; k <= 7; ++k) {
        for (int j = 1; j <= 6; ++j) {
            if (b[k][j] != value) continue;
            game.winLine[0][0] = k;
            game.winLine[0][1] = j;
            for (const auto& d : directions) {
                int i = 1;
                while (i < 4 && b[k + i * d[0]][j + i * d[1]] == value) {
                    game.winLine[i][0] = k + i * d[0];
                    game.winLine[i][1] = j + i * d[1];
                    ++i;
                }
                if (i == 4) return true;
            }
        }
    }
    return false;
}

MoveOutcome RecordMove(int32_t c, int32_t r) {
    if (game.gameOver || pos.moveCount >= 42) return MoveOutcome::Refused;
    game.moveList[pos.moveCount][0] = static_cast<uint32_t>(c + 1);
    game.moveList[pos.moveCount][1] = static_cast<uint32_t>(r + 1);
    ++pos.moveCount;
    const int32_t value = pos.yellowToMove ? kYellow : kRed;
    pos.board[c + 1][r + 1] = value;
    PlacePieceBits(c + 1, r + 1, value);
    pos.freeRow[c + 1] = r;  // the engine's row of the square above, 0 for a full column
    MoveOutcome outcome = MoveOutcome::Played;
    if (FindFourInRow(value)) {
        game.gameOver = true;
        outcome = MoveOutcome::FourInRow;
    } else if (pos.moveCount >= 42) {
        outcome = MoveOutcome::Draw;
    }
    pos.yellowToMove = !pos.yellowToMove;
    return outcome;
}

bool TakeBackMove() {
    if (game.gameOver || pos.moveCount == 0) return false;
    const int32_t colour = pos.yellowToMove ? kRed : kYellow;
    --pos.moveCount;
    const int32_t column = static_cast<int32_t>(game.moveList[pos.moveCount][0]);
    const int32_t row = static_cast<int32_t>(game.moveList[pos.moveCount][1]);
    SetSquare(ColourIndex(colour), column, row, kEmpty);
    game.moveList[pos.moveCount][0] = 0;
    game.moveList[pos.moveCount][1] = 0;
    pos.yellowToMove = !pos.yellowToMove;
    InitSearchTables();
    return true;
}

void NewGameRecord() {
    ClearBoard();
    std::memset(&game, 0, sizeof game);
    InitSearchTables();
}

bool SetupGame(const std::string& moves) {
    NewGameRecord();
    for (const char m : moves) {
        const int32_t c = m - '1';
        const int32_t r = (m >= '1' && m <= '7') ? LandingRow(c) : -1;
        if (r < 0 || game.gameOver) {
            NewGameRecord();
            return false;
        }
        ToggleSquareKeys(ColourIndex(pos.yellowToMove ? kYellow : kRed), c + 1, r + 1);
        RecordMove(c, r);
    }
    InitSearchTables();
    return true;
}

std::string GameLogLine(char mark) {
    std::string line;
    for (int i = 0; i < 42 && game.moveList[i][0] != 0; ++i)
        line += static_cast<char>('0' + game.moveList[i][0]);
    line += mark;
    return line;
}

}  // namespace trevalk
