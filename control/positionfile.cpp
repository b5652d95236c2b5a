#include "control/positionfile.h"

#include "control/game.h"
#include "engine/board.h"

namespace trevalk {

std::string PositionFileBytes(const Position& pos, const GameRecord& game) {
    std::string bytes(1, std::to_string(pos.startColour + 1).front());
    for (int i = 0; i < 42 && game.moveList[i][0] != 0; ++i)
        bytes += static_cast<char>('0' + game.moveList[i][0]);
    return bytes;
}

bool ReplayPositionFile(const Position& pos, const GameRecord& game, std::string_view bytes,
                        const std::function<void(int32_t c, int32_t r)>& playMove) {
    // Editors end a file with a line end (LF or CR LF) and may leave blanks: white space
    // at the end is no move.
    while (!bytes.empty() && (bytes.back() == ' ' || bytes.back() == '\t' || bytes.back() == '\r' ||
                              bytes.back() == '\n'))
        bytes.remove_suffix(1);
    if (bytes.empty()) return true;
    if (bytes[0] < '0' || bytes[0] > '9') return false;
    for (size_t i = 1; i < bytes.size() && i < kPositionFileBytes; ++i) {
        const char digit = bytes[i];
        const int32_t c = digit - '1';
        const int32_t r = (digit >= '1' && digit <= '7') ? LandingRow(pos, c) : -1;
        if (r < 0) return false;
        playMove(c, r);
        if (pos.moveCount >= 42 || game.gameOver) break;  // later bytes are ignored
    }
    return true;
}

}  // namespace trevalk
