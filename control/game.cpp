#include "control/game.h"

#include "engine/board.h"

namespace trevalk {

int32_t LandingRow(const Position& pos, int32_t c) {
    if (c < 0 || c > 6) return -1;
    for (int32_t r = 5; r >= 0; --r)
        if (pos.board[c + 1][r + 1] == kEmpty) return r;
    return -1;
}

bool FindFourInRow(const Position& pos, GameRecord& game, int32_t value) {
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

MoveOutcome RecordMove(Engine& engine, GameRecord& game, int32_t c, int32_t r) {
    Position& pos = engine.pos;
    if (game.gameOver || pos.moveCount >= 42) return MoveOutcome::Refused;
    game.moveList[pos.moveCount][0] = static_cast<uint32_t>(c + 1);
    game.moveList[pos.moveCount][1] = static_cast<uint32_t>(r + 1);
    ++pos.moveCount;
    const int32_t value = pos.yellowToMove ? kYellow : kRed;
    pos.freeRow[c + 1] = r + 1;  // the square the piece lands on
    Play(pos, c + 1, value);
    MoveOutcome outcome = MoveOutcome::Played;
    if (FindFourInRow(pos, game, value)) {
        game.gameOver = true;
        outcome = MoveOutcome::FourInRow;
    } else if (pos.moveCount >= 42) {
        outcome = MoveOutcome::Draw;
    }
    pos.yellowToMove = !pos.yellowToMove;
    return outcome;
}

bool TakeBackMove(Engine& engine, GameRecord& game) {
    Position& pos = engine.pos;
    if (pos.moveCount == 0) return false;
    const int32_t colour = pos.yellowToMove ? kRed : kYellow;
    --pos.moveCount;
    const int32_t column = static_cast<int32_t>(game.moveList[pos.moveCount][0]);
    const int32_t row = static_cast<int32_t>(game.moveList[pos.moveCount][1]);
    pos.freeRow[column] = row - 1;
    Undo(pos, column, colour);
    game.moveList[pos.moveCount][0] = 0;
    game.moveList[pos.moveCount][1] = 0;
    pos.yellowToMove = !pos.yellowToMove;
    // Only the last move can have completed a line: without it the game is open again.
    game.gameOver = false;
    for (auto& square : game.winLine) square[0] = square[1] = 0;
    InitSearchTables(engine);
    return true;
}

void NewGameRecord(Engine& engine, GameRecord& game) {
    ClearBoard(engine.pos);
    game = GameRecord{};
    InitSearchTables(engine);
}

bool SetupGame(Engine& engine, GameRecord& game, const std::string& moves) {
    NewGameRecord(engine, game);
    for (const char m : moves) {
        const int32_t c = m - '1';
        const int32_t r = (m >= '1' && m <= '7') ? LandingRow(engine.pos, c) : -1;
        if (r < 0 || game.gameOver) {
            NewGameRecord(engine, game);
            return false;
        }
        RecordMove(engine, game, c, r);
    }
    InitSearchTables(engine);
    return true;
}

std::string GameLogLine(const GameRecord& game, char mark) {
    std::string line;
    for (int i = 0; i < 42 && game.moveList[i][0] != 0; ++i)
        line += static_cast<char>('0' + game.moveList[i][0]);
    line += mark;
    return line;
}

}  // namespace trevalk
