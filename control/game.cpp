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

namespace {

MoveOutcome RecordOn(Position& pos, GameRecord& game, int32_t c, int32_t r) {
    if (game.gameOver || pos.moveCount >= 42) return MoveOutcome::Refused;
    const int32_t ply = pos.moveCount;
    game.moveList[ply][0] = static_cast<uint32_t>(c + 1);
    game.moveList[ply][1] = static_cast<uint32_t>(r + 1);
    if (ply >= game.recordLength || game.recordColumns[ply] != c + 1) {
        // A different move: the taken-back moves after it are no longer the game.
        game.recordColumns[ply] = static_cast<uint8_t>(c + 1);
        game.recordLength = ply + 1;
    }
    ++pos.moveCount;
    const int32_t value = pos.yellowToMove ? kYellow : kRed;
    pos.freeRow[c + 1] = r + 1;  // the square the piece lands on
    Play(pos, c + 1, value);
    MoveOutcome outcome = MoveOutcome::Played;
    // A new four runs through the piece just played: only then look for where it lies.
    if (WinsAt(pos, c + 1, r + 1, value) && FindFourInRow(pos, game, value)) {
        game.gameOver = true;
        outcome = MoveOutcome::FourInRow;
    } else if (pos.moveCount >= 42) {
        outcome = MoveOutcome::Draw;
    }
    pos.yellowToMove = !pos.yellowToMove;
    return outcome;
}

// Plays moves on pos (an empty board) through the game rules; stops at the first move
// that breaks them.
MoveStringProblem ReplayMoves(Position& pos, GameRecord& game, std::string_view moves) {
    for (const char m : moves)
        if (m < '1' || m > '7') return MoveStringProblem::BadCharacter;
    for (const char m : moves) {
        if (game.gameOver) return MoveStringProblem::MoveAfterFour;
        const int32_t r = LandingRow(pos, m - '1');
        if (r < 0) return MoveStringProblem::FullColumn;
        RecordOn(pos, game, m - '1', r);
    }
    return MoveStringProblem::None;
}

}  // namespace

MoveOutcome RecordMove(Engine& engine, GameRecord& game, int32_t c, int32_t r) {
    return RecordOn(engine.pos, game, c, r);
}

MoveOutcome PlayColumn(Engine& engine, GameRecord& game, int32_t column) {
    return RecordMove(engine, game, column - 1, LandingRow(engine.pos, column - 1));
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

bool CanRedo(const Position& pos, const GameRecord& game) {
    return pos.moveCount < game.recordLength;
}

MoveOutcome RedoMove(Engine& engine, GameRecord& game) {
    if (!CanRedo(engine.pos, game)) return MoveOutcome::Refused;
    const int32_t c = game.recordColumns[engine.pos.moveCount] - 1;
    const int32_t r = LandingRow(engine.pos, c);
    if (r < 0) return MoveOutcome::Refused;
    return RecordMove(engine, game, c, r);
}

void NewGameRecord(Engine& engine, GameRecord& game) {
    ClearBoard(engine.pos);
    game = GameRecord{};
    InitSearchTables(engine);
}

bool SetupGame(Engine& engine, GameRecord& game, const std::string& moves) {
    NewGameRecord(engine, game);
    if (ReplayMoves(engine.pos, game, moves) != MoveStringProblem::None) {
        NewGameRecord(engine, game);
        return false;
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

std::string MoveString(const Position& pos, const GameRecord& game) {
    std::string moves;
    for (int i = 0; i < pos.moveCount && i < 42; ++i)
        moves += static_cast<char>('0' + game.moveList[i][0]);
    return moves;
}

const char* MoveStringProblemKey(MoveStringProblem problem) {
    switch (problem) {
        case MoveStringProblem::None:
            return "";
        case MoveStringProblem::Empty:
            return "MoveStringEmpty";
        case MoveStringProblem::BadCharacter:
            return "MoveStringBadCharacter";
        case MoveStringProblem::FullColumn:
            return "MoveStringFullColumn";
        case MoveStringProblem::MoveAfterFour:
            return "MoveStringAfterFour";
        case MoveStringProblem::FourOnBoard:
            return "MoveStringWon";
        case MoveStringProblem::FullBoard:
            return "MoveStringFullBoard";
    }
    return "";
}

MoveStringProblem SetUpMoveString(Engine& engine, GameRecord& game, std::string_view moves) {
    if (moves.empty()) return MoveStringProblem::Empty;
    Position pos = engine.pos;
    ClearBoard(pos);
    GameRecord record{};
    MoveStringProblem problem = ReplayMoves(pos, record, moves);
    if (problem == MoveStringProblem::None && record.gameOver)
        problem = MoveStringProblem::FourOnBoard;
    else if (problem == MoveStringProblem::None && pos.moveCount >= 42)
        problem = MoveStringProblem::FullBoard;
    if (problem != MoveStringProblem::None) return problem;
    engine.pos = pos;
    game = record;
    InitSearchTables(engine);
    return MoveStringProblem::None;
}

}  // namespace trevalk
