// Eight-piece positions for building the database: read from the UCI Connect-4 data set,
// or enumerated by playing every move sequence from the empty board.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace trevalk::makedb {

// Pieces as bitboards: bit (column * 7 + height), column 0..6 from the left, height 0..5
// from the bottom. Bit 6 of every column stays clear, so shifted lines never wrap from
// one column into the next.
struct Pieces {
    uint64_t yellow = 0;
    uint64_t red = 0;

    uint64_t Occupied() const { return yellow | red; }
    int Height(int column) const;
    // The square a piece dropped into column lands on; 0 when the column is full.
    uint64_t LandingBit(int column) const;
};

constexpr int kBoardColumns = 7;
constexpr int kBoardHeight = 6;

constexpr uint64_t SquareBit(int column, int height) {
    return uint64_t{1} << (column * 7 + height);
}

// Results in the order of the engine's result tags: win, loss, draw (for yellow).
enum Result : int { kWin = 0, kLoss = 1, kDraw = 2 };
const char* ResultName(int result);

struct DatabaseLine {
    Pieces pieces;
    int result = kDraw;
    int lineNumber = 0;  // 1-based line of the data file
};

// Four own pieces in a row anywhere among bits.
bool HasFour(uint64_t bits);

// A piece of bits' colour dropped into some column would complete four.
bool HasPlayableWin(const Pieces& pieces, uint64_t bits);

// The left-right mirror image.
Pieces Mirror(const Pieces& pieces);

// A number that identifies the position: per column 7 bits, the yellow pieces below a
// marker bit placed just above the column's top piece.
uint64_t Code(const Pieces& pieces);
Pieces FromCode(uint64_t code);
// The smaller code of the position and its mirror image.
uint64_t CanonicalCode(const Pieces& pieces);

// Reads the UCI data file (43 comma-separated fields a line: a1..a6, b1..b6, ..., g6
// with x, o or b, then win, loss or draw for x). Every line must hold a legal position
// with four pieces of each colour and no four in a row. On failure returns false with
// a message naming the line.
bool ReadUciFile(const std::string& path, std::vector<DatabaseLine>& lines, std::string& error);

// Canonical codes (sorted) of every position with four pieces of each colour that legal
// play reaches without either side completing four.
std::vector<uint64_t> EnumerateEightPieceCodes();

// A move string ("41526374", columns 1..7, yellow first) reaching the position by legal
// play; empty when there is none.
std::string MoveSequence(const Pieces& pieces);

}  // namespace trevalk::makedb
