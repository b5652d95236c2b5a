/*
 * Parses the UCI eight-piece positions into bitboards, enumerates the same kind of positions by
 * playing from the empty board, and converts positions to and from compact codes. Each board is a
 * Pieces pair with 7 bits per column, so a column's slice comes out with a shift by column * 7 and
 * kColumnMask. Code gives the same number to a position however it was reached, which lets the
 * enumeration merge move orders with sort and unique. CanonicalCode also merges a position with
 * its mirror image. MoveSequence rebuilds a playing order by taking pieces off, colour by colour.
 */
#include "positions.h"

#include <algorithm>
#include <bit>
#include <fstream>
#include <string_view>

namespace trevalk::makedb {
namespace {

// Covers one column's seven bits once they are shifted down to bit 0, including the seventh bit,
// which stays empty.
constexpr uint64_t kColumnMask = 0x7F;
// One bit at height 0 in each of the seven columns; Code adds it so that each column's occupied
// squares carry into a single marker bit.
constexpr uint64_t kBottomRow = [] {
    uint64_t bits = 0;
    for (int column = 0; column < kBoardColumns; ++column) bits |= SquareBit(column, 0);
    return bits;
}();

// Takes the top piece off columns until the board is empty, the last piece placed
// (red after an even count) first; appends the columns in playing order.
bool Unplay(Pieces& pieces, int count, std::string& moves) {
    if (count == 0) return true;
    // Yellow moves first, so after an odd number of pieces yellow made the last move; each
    // recursive call drops count by one and so switches colour.
    const bool yellowPlayedLast = count % 2 == 1;
    for (int column = 0; column < kBoardColumns; ++column) {
        const int height = pieces.Height(column);
        if (height == 0) continue;
        const uint64_t top = SquareBit(column, height - 1);
        uint64_t& own = yellowPlayedLast ? pieces.yellow : pieces.red;
        // Only a top piece of the colour that moved last can have been the last move.
        if ((own & top) == 0) continue;
        own &= ~top;
        const bool found = Unplay(pieces, count - 1, moves);
        // The piece goes back before found is tested, so pieces is unchanged whenever Unplay
        // returns.
        own |= top;
        if (found) {
            // Columns are appended as the recursion unwinds, so the earliest move comes first.
            // Example: yellow in column 0 and red in column 1 give count 2; red is removed first,
            // then yellow; the deeper call appends '1' and this one '2', giving "12".
            moves.push_back(static_cast<char>('1' + column));
            return true;
        }
    }
    return false;
}

// Splits a line at commas.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    size_t start = 0;
    while (true) {
        const size_t comma = line.find(',', start);
        // For the last field comma is npos and substr keeps the rest of the line; "a,,b" gives
        // three fields with an empty middle one.
        fields.push_back(line.substr(start, comma - start));
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return fields;
}

// Parses one line of the data file into line; returns an error text, empty when fine.
std::string ParseUciLine(std::string_view text, DatabaseLine& line) {
    if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
    const std::vector<std::string_view> fields = SplitFields(text);
    if (fields.size() != 43) return "expected 43 fields, found " + std::to_string(fields.size());
    Pieces& pieces = line.pieces;
    pieces = Pieces{};
    for (int column = 0; column < kBoardColumns; ++column) {
        bool emptyBelow = false;
        for (int height = 0; height < kBoardHeight; ++height) {
            // Fields run column by column from the bottom: field 0 is column 0 at height 0, and
            // field 6 is column 1 at height 0.
            const std::string_view square = fields[column * kBoardHeight + height];
            const uint64_t bit = SquareBit(column, height);
            if (square == "b") {
                // After an empty square, any piece higher in the same column is rejected, because
                // pieces fall to the lowest free square.
                emptyBelow = true;
                continue;
            }
            if (square != "x" && square != "o") return "bad square '" + std::string(square) + "'";
            if (emptyBelow) return "a piece above an empty square";
            (square == "x" ? pieces.yellow : pieces.red) |= bit;
        }
    }
    const std::string_view result = fields[42];
    if (result == "win")
        line.result = kWin;
    else if (result == "loss")
        line.result = kLoss;
    else if (result == "draw")
        line.result = kDraw;
    else
        return "bad result '" + std::string(result) + "'";
    if (std::popcount(pieces.yellow) != 4 || std::popcount(pieces.red) != 4)
        return "not four pieces of each colour";
    if (HasFour(pieces.yellow) || HasFour(pieces.red)) return "four in a row on the board";
    return {};
}

}  // namespace

int Pieces::Height(int column) const {
    // The count of occupied squares equals the height only because every column fills from the
    // bottom without gaps.
    return std::popcount((Occupied() >> (column * 7)) & kColumnMask);
}

uint64_t Pieces::LandingBit(int column) const {
    const int height = Height(column);
    return height < kBoardHeight ? SquareBit(column, height) : 0;
}

const char* ResultName(int result) {
    static constexpr const char* kNames[3] = {"win", "loss", "draw"};
    return kNames[result];
}

bool HasFour(uint64_t bits) {
    // Vertical, horizontal and the two diagonals.
    for (const int shift : {1, 7, 6, 8}) {
        // pairs marks each square whose neighbour shift bits on is also set; ANDing it with itself
        // shifted by twice that finds four in a row. Shift 1 goes up a column, 7 across, and 6 and
        // 8 along the diagonals. The clear seventh bit stops a run from wrapping into the next
        // column.
        const uint64_t pairs = bits & (bits >> shift);
        if ((pairs & (pairs >> (2 * shift))) != 0) return true;
    }
    return false;
}

bool HasPlayableWin(const Pieces& pieces, uint64_t bits) {
    for (int column = 0; column < kBoardColumns; ++column) {
        const uint64_t landing = pieces.LandingBit(column);
        if (landing != 0 && HasFour(bits | landing)) return true;
    }
    return false;
}

Pieces Mirror(const Pieces& pieces) {
    Pieces mirrored;
    for (int column = 0; column < kBoardColumns; ++column) {
        const int from = column * 7;
        const int to = (kBoardColumns - 1 - column) * 7;
        mirrored.yellow |= ((pieces.yellow >> from) & kColumnMask) << to;
        mirrored.red |= ((pieces.red >> from) & kColumnMask) << to;
    }
    return mirrored;
}

// Example: a column with yellow at height 0 and red at height 1 has occupied 0b11; adding the
// bottom bit gives the marker 0b100, and adding yellow 0b01 gives 0b101. A full column puts its
// marker in the seventh bit, so no carry reaches the next column.
uint64_t Code(const Pieces& pieces) {
    // Adding the bottom row to the occupied squares carries into the square above each
    // column's top piece.
    return pieces.yellow + pieces.Occupied() + kBottomRow;
}

Pieces FromCode(uint64_t code) {
    Pieces pieces;
    for (int column = 0; column < kBoardColumns; ++column) {
        const uint64_t bits = (code >> (column * 7)) & kColumnMask;
        // The highest set bit is the marker, so its index is the height. Example: 0b101 gives
        // bit_width 3, height 2, occupied 0b11, yellow 0b01 and red 0b10, which undoes Code.
        const int height = std::bit_width(bits) - 1;
        const uint64_t occupied = ((uint64_t{1} << height) - 1) << (column * 7);
        const uint64_t yellow = (bits << (column * 7)) & occupied;
        pieces.yellow |= yellow;
        pieces.red |= occupied & ~yellow;
    }
    return pieces;
}

uint64_t CanonicalCode(const Pieces& pieces) {
    return std::min(Code(pieces), Code(Mirror(pieces)));
}

bool ReadUciFile(const std::string& path, std::vector<DatabaseLine>& lines, std::string& error) {
    // Cleared first, so after a failure lines still holds the positions parsed before the bad
    // line.
    lines.clear();
    std::ifstream in(path);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::string text;
    // lineNumber also counts blank lines, so messages name the line's real place in the file.
    for (int lineNumber = 1; std::getline(in, text); ++lineNumber) {
        if (text.empty() || text == "\r") continue;
        DatabaseLine line;
        line.lineNumber = lineNumber;
        const std::string problem = ParseUciLine(text, line);
        if (!problem.empty()) {
            error = path + ":" + std::to_string(lineNumber) + ": " + problem;
            return false;
        }
        lines.push_back(line);
    }
    if (lines.empty()) {
        error = path + ": no positions";
        return false;
    }
    return true;
}

std::vector<uint64_t> EnumerateEightPieceCodes() {
    std::vector<uint64_t> level{Code(Pieces{})};
    for (int ply = 0; ply < 8; ++ply) {
        const bool yellowMoves = ply % 2 == 0;
        std::vector<uint64_t> next;
        next.reserve(level.size() * kBoardColumns);
        for (const uint64_t code : level) {
            const Pieces pieces = FromCode(code);
            for (int column = 0; column < kBoardColumns; ++column) {
                Pieces child = pieces;
                const uint64_t landing = child.LandingBit(column);
                if (landing == 0) continue;
                uint64_t& own = yellowMoves ? child.yellow : child.red;
                own |= landing;
                if (HasFour(own)) continue;  // the game ends here
                next.push_back(Code(child));
            }
        }
        // Move orders that reach the same position give the same code; merging them here means
        // each position is expanded only once at the next ply.
        std::sort(next.begin(), next.end());
        next.erase(std::unique(next.begin(), next.end()), next.end());
        level = std::move(next);
    }
    // Mirror images are merged only after the last ply: each code becomes the smaller of the
    // position's and its mirror's, and the second unique drops the duplicate.
    for (uint64_t& code : level) code = CanonicalCode(FromCode(code));
    std::sort(level.begin(), level.end());
    level.erase(std::unique(level.begin(), level.end()), level.end());
    return level;
}

std::string MoveSequence(const Pieces& pieces) {
    const int yellowCount = std::popcount(pieces.yellow);
    const int redCount = std::popcount(pieces.red);
    // With yellow moving first, yellow has as many pieces as red or one more; any other count
    // cannot come from play.
    if (yellowCount != redCount && yellowCount != redCount + 1) return {};
    Pieces work = pieces;
    std::string moves;
    if (!Unplay(work, yellowCount + redCount, moves)) return {};
    return moves;
}

}  // namespace trevalk::makedb
