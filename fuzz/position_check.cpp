#include "position_check.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "control/game.h"
#include "engine/board.h"
#include "engine/hashtable.h"
#include "engine/search.h"

namespace trevalk::fuzz {
namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "position check failed: %s\n", what);
    std::abort();
}

void Expect(bool condition, const char* what) {
    if (!condition) Fail(what);
}

// A line of four of colour through (c, r) on a board indexed [column 1..7][row 1..6].
bool FourThrough(const int32_t (&b)[9][8], int c, int r, int32_t colour) {
    static constexpr int directions[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    const auto same = [&](int x, int y) {
        return x >= 1 && x <= 7 && y >= 1 && y <= 6 && b[x][y] == colour;
    };
    for (const auto& d : directions) {
        int run = 1;
        for (int k = 1; same(c + k * d[0], r + k * d[1]); ++k) ++run;
        for (int k = 1; same(c - k * d[0], r - k * d[1]); ++k) ++run;
        if (run >= 4) return true;
    }
    return false;
}

}  // namespace

Engine& TheEngine() {
    static Engine engine;
    return engine;
}
GameRecord& TheGame() {
    static GameRecord game{};
    return game;
}

void CheckPosition() {
    const Position& pos = TheEngine().pos;
    const GameRecord& game = TheGame();
    const auto& b = pos.board;
    for (int c = 0; c <= 8; ++c)
        for (int r = 0; r <= 7; ++r) {
            const bool border = c == 0 || c == 8 || r == 0 || r == 7;
            if (border)
                Expect(b[c][r] == kBorder, "border cell changed");
            else
                Expect(b[c][r] == kEmpty || b[c][r] == kYellow || b[c][r] == kRed, "bad cell");
        }

    // Discs rest on discs, the free rows and the bitboards follow the board, and the keys
    // are those of the board computed from scratch.
    uint64_t pieces[2] = {0, 0};
    uint32_t lock = keyTables.emptyLockKey, index = keyTables.emptyIndexKey,
             mirror = keyTables.emptyLockKey;
    int discs = 0, yellow = 0;
    for (int c = 1; c <= 7; ++c) {
        int lowestEmpty = 0;
        for (int r = 1; r <= 6; ++r) {
            if (b[c][r] == kEmpty) {
                Expect(lowestEmpty == r - 1, "a disc floats above an empty square");
                lowestEmpty = r;
                continue;
            }
            const int ci = ColourIndex(b[c][r]);
            pieces[ci] |= SquareBit(c, r);
            lock ^= lockRandom[ci][c - 1][r - 1];
            index ^= indexRandom[ci][c - 1][r - 1];
            mirror ^= lockRandom[ci][7 - c][r - 1];
            ++discs;
            if (b[c][r] == kYellow) ++yellow;
        }
        Expect(pos.freeRow[c] == lowestEmpty, "free row differs from the board");
    }
    Expect(pos.pieces[0] == pieces[0] && pos.pieces[1] == pieces[1], "bitboards differ");
    Expect(pos.lockKey == lock && pos.indexKey == index && pos.mirrorKey == mirror,
           "keys differ from the board's");
    Expect(pos.moveCount == discs, "move count differs from the discs");
    Expect(yellow == (discs + 1) / 2, "yellow and red did not alternate");
    Expect(pos.yellowToMove == (discs % 2 == 0), "wrong side to move");

    // The move list replays to the board, with no move after a line of four.
    int32_t replay[9][8] = {};
    bool four = false;
    for (int i = 0; i < 42; ++i) {
        const uint32_t c = game.moveList[i][0], r = game.moveList[i][1];
        if (i >= discs) {
            Expect(c == 0 && r == 0, "move list longer than the game");
            continue;
        }
        Expect(c >= 1 && c <= 7 && r >= 1 && r <= 6, "move list entry off the board");
        Expect(!four, "a move follows a line of four");
        Expect(replay[c][r] == kEmpty && (r == 6 || replay[c][r + 1] != kEmpty),
               "move list entry is not where the disc lands");
        const int32_t colour = i % 2 == 0 ? kYellow : kRed;
        replay[c][r] = colour;
        four = FourThrough(replay, static_cast<int>(c), static_cast<int>(r), colour);
    }
    for (int c = 1; c <= 7; ++c)
        for (int r = 1; r <= 6; ++r)
            Expect(replay[c][r] == b[c][r], "move list gives another board");

    // The end of the game and the winning line.
    Expect(game.gameOver == four, "game over differs from the board");
    if (game.gameOver) {
        const int32_t colour = b[game.winLine[0][0]][game.winLine[0][1]];
        Expect(colour == (discs % 2 == 1 ? kYellow : kRed), "the line is not the last mover's");
        const int dc = game.winLine[1][0] - game.winLine[0][0];
        const int dr = game.winLine[1][1] - game.winLine[0][1];
        Expect(dc >= -1 && dc <= 1 && dr >= -1 && dr <= 1 && (dc != 0 || dr != 0),
               "winning line squares not neighbours");
        for (int k = 0; k < 4; ++k) {
            const int c = game.winLine[k][0], r = game.winLine[k][1];
            Expect(c == game.winLine[0][0] + k * dc && r == game.winLine[0][1] + k * dr,
                   "winning line not straight");
            Expect(c >= 1 && c <= 7 && r >= 1 && r <= 6 && b[c][r] == colour,
                   "winning line not on the board's discs");
        }
    }
}

void NewGame() {
    NewGameRecord(TheEngine(), TheGame());
}

bool Click(int32_t column) {
    const int32_t row = LandingRow(TheEngine().pos, column);
    if (row < 0 || TheGame().gameOver) return false;
    RecordMove(TheEngine(), TheGame(), column, row);
    return true;
}

void PlayRecorded(int32_t column, int32_t row) {
    if (TheGame().gameOver) return;
    RecordMove(TheEngine(), TheGame(), column, row);
}

void ShallowSearch(uint32_t horizon) {
    Engine& engine = TheEngine();
    const Position& pos = engine.pos;
    const GameRecord& game = TheGame();
    if (game.gameOver || pos.moveCount >= 42) return;
    if (engine.tt.hashTable == nullptr) AllocateHashTable(engine, kMinHashIndex);
    engine.settings.bookEnabled = true;
    const Position before = pos;
    InitSearchTables(engine);
    ClearPv(engine.tables);
    engine.search = SearchState{};
    engine.search.horizon = horizon;
    engine.search.iterationDepth = horizon;
    const int32_t last =
        pos.moveCount > 0 ? static_cast<int32_t>(game.moveList[pos.moveCount - 1][0]) : 4;
    Search(engine, pos.yellowToMove ? kYellow : kRed, -1000, 1000, last);
    Expect(std::memcmp(&before, &pos, sizeof pos) == 0, "the search changed the position");
}

bool TakeBack() {
    return TakeBackMove(TheEngine(), TheGame());
}
int MoveCount() {
    return TheEngine().pos.moveCount;
}
bool GameOver() {
    return TheGame().gameOver;
}

}  // namespace trevalk::fuzz
