// Exact Connect Four solver used as an independent reference for the engine.
//
// The board is 7 columns by 6 rows held in two 64-bit words: column c uses bits 7c..7c+5
// (bottom to top) and bit 7c+6 stays empty as a sentinel, so that carries and shifts never
// spill from one column into the next.
//
// Scores are from the side to move's point of view: 0 is a draw, a win scores
// 22 minus the number of pieces the winner has played when completing four (so a quicker
// win scores more), and a loss is the negated score of the opponent's win.
#pragma once

#include <array>
#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trevalk::solver {

inline constexpr int kWidth = 7;
inline constexpr int kHeight = 6;
inline constexpr int kCells = kWidth * kHeight;

// Score given by AnalyzeMoves to a column that is already full.
inline constexpr int kFullColumnScore = -1000;

enum class MoveStringError {
    None,
    BadCharacter,  // something other than the digits 1 to 7
    ColumnFull,    // a seventh piece into one column
    FourOnBoard,   // a move after the game was won, or the last move completes four
    BoardFull,     // all 42 squares filled without a four: the game is over
};

// Human-readable description of a move string error.
std::string_view DescribeError(MoveStringError error);

class Position {
  public:
    Position() = default;

    int MoveCount() const { return moveCount_; }
    // True when the first player is the side to move.
    bool FirstPlayerToMove() const { return moveCount_ % 2 == 0; }

    bool CanPlay(int column) const { return (mask_ & TopSquare(column)) == 0; }
    // Drops a piece of the side to move into a column that can take it.
    void Play(int column);
    // True when playing the column (which must not be full) completes four for the side
    // to move.
    bool IsWinningMove(int column) const;
    bool CanWinNext() const { return (WinningSquares(current_, mask_) & Playable()) != 0; }

    // +1 for a piece of the first player, -1 for the second player, 0 for empty.
    int Cell(int column, int rowFromBottom) const;

    // A unique number for the position (the pieces of the side to move plus a marker bit
    // above each column's stack). Fits in 49 bits.
    uint64_t Key() const { return current_ + mask_; }

  private:
    friend class Solver;
    friend struct ParseResult ParseMoves(std::string_view moves);
    friend std::optional<Position> PositionFromCells(const int cells[kWidth][kHeight]);

    static constexpr uint64_t BottomSquare(int column) { return uint64_t{1} << (column * 7); }
    static constexpr uint64_t TopSquare(int column) {
        return uint64_t{1} << (column * 7 + kHeight - 1);
    }
    static constexpr uint64_t ColumnSquares(int column) {
        return ((uint64_t{1} << kHeight) - 1) << (column * 7);
    }
    static constexpr uint64_t kBottomRow = 0x40810204081ULL;  // bit 0 of every column
    static constexpr uint64_t kAllSquares = kBottomRow * ((uint64_t{1} << kHeight) - 1);

    // Empty squares that would complete four for the pieces in `pieces`.
    static uint64_t WinningSquares(uint64_t pieces, uint64_t mask);
    static bool HasFour(uint64_t pieces);

    // The lowest empty square of every column that is not full.
    uint64_t Playable() const { return (mask_ + kBottomRow) & kAllSquares; }
    uint64_t OpponentWinningSquares() const { return WinningSquares(current_ ^ mask_, mask_); }
    // Playable squares that do not hand the opponent a win on the next move, assuming the
    // side to move cannot win at once. Zero when every move loses.
    uint64_t NonLosingMoves() const;
    // Number of squares where the side to move would complete four after playing `move`
    // (one square bit).
    int ThreatCountAfter(uint64_t move) const;
    void PlaySquare(uint64_t move) {
        current_ ^= mask_;
        mask_ |= move;
        ++moveCount_;
    }

    uint64_t current_ = 0;  // pieces of the side to move
    uint64_t mask_ = 0;     // all pieces
    int moveCount_ = 0;
};

struct ParseResult {
    std::optional<Position> position;  // set when the moves lead to an unfinished game
    MoveStringError error = MoveStringError::None;
    int errorIndex = -1;  // index of the offending character, -1 when none
};

// Plays the moves of a string of digits 1 to 7 from the empty board.
ParseResult ParseMoves(std::string_view moves);

// The position with these pieces: cells[column][rowFromBottom], +1 the first player, -1
// the second, 0 empty. Nothing when a piece floats, the counts of the two sides cannot
// come from alternate moves, or four in a row is on the board.
std::optional<Position> PositionFromCells(const int cells[kWidth][kHeight]);

// Result of an eight-piece oracle for the first player: +1 win, 0 draw, -1 loss;
// std::nullopt when the position is not known.
using EightPieceOracle = std::function<std::optional<int>(const Position&)>;

class Solver {
  public:
    // The transposition table holds 2^log2TableSize entries of 8 bytes, allocated once.
    // log2TableSize is at least 1.
    explicit Solver(int log2TableSize = 23);
    // A solver whose table takes `bytes` bytes (rounded down to whole 8-byte entries; at
    // least two entries).
    static Solver WithTableBytes(size_t bytes);
    // A solver of its own (counters, stop flag) that works on the table of `other`, so
    // that solvers on several threads share what each has found. Entries are single
    // 64-bit words written and read atomically, each carrying its full position key.
    static Solver SharingTableWith(const Solver& other);

    // Exact score of an unfinished position (see the top of this file). With weak set, only
    // the sign: 1 win, 0 draw, -1 loss. Positions with at most 8 pieces are solved weakly
    // when an oracle is set and useOracle is true (see UsedOracle).
    int Solve(const Position& position, bool weak = false, bool useOracle = true);

    // One null-window search of an unfinished position around value: a result r <= value
    // means the score is at most r, r > value that it is at least r. Where the oracle
    // decides, scores are signs. Meaningless when the solver stopped. With
    // reverseRootOrder the moves of the position itself are searched in the reverse of
    // the usual order: a second solver on the same search with a shared table then starts
    // where the first will come last.
    int NullWindow(const Position& position, int value, bool useOracle = true,
                   bool reverseRootOrder = false);
    // Whether the score of an unfinished position is above value.
    bool Exceeds(const Position& position, int value, bool useOracle = true) {
        return NullWindow(position, value, useOracle) > value;
    }
    // After a Solve that found a win: a column that wins, the one whose search proved it,
    // or -1 when the proof came whole from the table or from the oracle (or the win is an
    // immediate one, which the position itself shows).
    int WinningColumn() const;

    // Whether the side to move loses: the one search of Solve that tells a loss from the
    // rest, where Solve would go on to tell a draw from a win.
    bool Loses(const Position& position, bool useOracle = true) {
        return !Exceeds(position, -1, useOracle);
    }

    // What Solve knows of the score of an unfinished position in which the side to move
    // cannot win at once before it searches: low <= score <= high (with weak, in -1..1).
    struct Range {
        int low;
        int high;
    };
    static Range InitialRange(const Position& position, bool weak);
    // The value of Solve's next null-window search while the score lies in [low, high],
    // low < high: far from zero while the range is wide, then zero while the sign is open,
    // then the value next to the bound nearer zero.
    static int NextProbe(int low, int high);

    // Score of each column for the side to move: a move that wins at once scores as that
    // win, a full column scores kFullColumnScore.
    std::array<int, kWidth> AnalyzeMoves(const Position& position, bool weak = false);

    // Once set, the search stops at every position with exactly 8 pieces (the first player
    // to move) for which the oracle knows the result. The scores of positions reaching such
    // nodes are signs only.
    void SetEightPieceOracle(EightPieceOracle eightPieceOracle);
    bool HasOracle() const { return static_cast<bool>(eightPieceOracle_); }
    // True when the last Solve or AnalyzeMoves call consulted the oracle's results, so that
    // its scores are signs only.
    bool UsedOracle() const { return usedOracle_; }
    // True when Solve of a position with this many pieces consults the oracle.
    bool OracleApplies(int pieces, bool useOracle = true) const {
        return useOracle && eightPieceOracle_ && pieces <= 8;
    }
    // Makes the table fit searches with (or without) the oracle's sign-only results,
    // clearing it when it holds the other kind. Solvers that share a table call this once,
    // from one thread, before they start.
    void PrepareTable(bool oracleScores);

    // While *stop is true, a running Solve returns at once with a meaningless score and
    // Stopped() is true; nothing found after the stop enters the table. Checked every
    // thousand positions or so.
    void SetStopFlag(const std::atomic<bool>* stop) { stop_ = stop; }
    bool Stopped() const { return stopped_; }
    // Called on the searching thread every thousand positions or so while a search runs;
    // returning true stops it as the stop flag does. Lets the thread that searches also
    // look after other things (a window's events) now and then. Empty: none.
    void SetPollHook(std::function<bool()> hook) { pollHook_ = std::move(hook); }
    // While a NullWindow search runs, *counter (when set) counts the moves of its position
    // searched without a cut-off: once it is above zero the search is probably refuting
    // every move, and a second thread that takes the moves from the other end shares the
    // work rather than repeating it.
    void SetRootProgress(std::atomic<int>* counter) { rootProgress_ = counter; }
    // A search also stops, as by the stop flag, once the clock reaches deadline (read
    // every thousand positions or so), whether or not another thread is there to stop it.
    // NoDeadline() lifts it.
    using Clock = std::chrono::steady_clock;
    void SetDeadline(Clock::time_point deadline) { deadline_ = deadline; }
    static constexpr Clock::time_point NoDeadline() { return Clock::time_point::max(); }

    // Forgets every stored result.
    void ClearTable();
    // Positions searched since construction (with helper threads, theirs as well).
    uint64_t NodeCount() const;

    // Searches every position of Solve, NullWindow and AnalyzeMoves on `threads` threads in
    // all: this one and threads - 1 helpers that share the table, each with the moves near
    // the root in an order of its own, so that they spread over the tree; the first to
    // finish gives the result and stops the others. 1 (the default) uses no other thread.
    void SetThreads(int threads);
    int Threads() const;

    Solver(Solver&&) noexcept;
    Solver& operator=(Solver&&) noexcept;
    ~Solver();

  private:
    struct Table;
    struct Node;
    struct Helpers;
    explicit Solver(std::shared_ptr<Table> table);

    // Searches an unfinished position in which the side to move cannot win at once, with
    // the helper threads when there are any.
    int SearchRoot(const Position& position, int alpha, int beta);
    int SearchRootAlone(const Position& position, int alpha, int beta);
    static void HelperLoop(Helpers* helpers, int index);
    // Follows the forced moves of node (with followForced) and looks for a result that
    // needs no search; true when it found one (put in value, for the node's side to move).
    bool Settle(Node& node, int alpha, int beta, int& value, bool followForced, bool probe);
    int Negamax(Node& node, int alpha, int beta);
    int SolveUnfinished(const Position& position, bool weak);
    // Starts a search from the root: clears the stop, and decides whether the oracle ends it
    // at positions of this many pieces (the table follows).
    void StartSearch(int pieces, bool useOracle);
    // Reads the stop flag, the deadline and the poll hook: every thousand positions or so.
    void CheckStop();

    // The first of the two slots where a position's entry may be.
    size_t BucketIndex(uint64_t key) const {
        __extension__ using Wide = unsigned __int128;
        return static_cast<size_t>(static_cast<Wide>(key * 0x9E3779B97F4A7C15ULL) * bucketCount_ >>
                                   64);
    }
    // The table entry of a position (by its key that ignores mirror images), or 0.
    uint64_t Probe(uint64_t key) const;
    void Store(uint64_t key, uint64_t entry);

    std::shared_ptr<Table> table_;
    std::atomic<uint64_t>* entries_;
    size_t bucketCount_;
    EightPieceOracle eightPieceOracle_;
    bool oracleActive_ = false;
    bool usedOracle_ = false;
    const std::atomic<bool>* stop_ = nullptr;
    std::atomic<int>* rootProgress_ = nullptr;
    bool stopped_ = false;
    Clock::time_point deadline_ = NoDeadline();
    std::function<bool()> pollHook_;
    uint64_t nodeCount_ = 0;
    // The moves of positions with this many pieces are searched in reverse order (-1: none).
    int reversedMoveCount_ = -1;
    // During Solve and NullWindow, the pieces of its position; the last move there that cut
    // the search off.
    int rootMoveCount_ = -1;
    uint64_t rootCutMove_ = 0;
    // A helper's number (1, 2, ...), which varies its move order; 0 for the asking thread.
    uint64_t orderSeed_ = 0;
    // Set while helpers search the same position: one of them has finished.
    const std::atomic<bool>* helperFinished_ = nullptr;
    std::unique_ptr<Helpers> helpers_;
};

// A table of eight-piece results: sorted uint32 words, each the key of a position XOR a
// tag that gives the result for the first player.
class EightPieceTable {
  public:
    static constexpr uint32_t kWinTag = 0x132C10CB;
    static constexpr uint32_t kLossTag = 0x2F091181;
    static constexpr uint32_t kDrawTag = 0x7A;

    // Reads a file of little-endian uint32 words in ascending order. On failure returns
    // false and describes the problem in `error`.
    bool Load(const std::string& path, std::string& error);
    void SetWords(std::vector<uint32_t> words) { words_ = std::move(words); }
    size_t Size() const { return words_.size(); }
    const std::vector<uint32_t>& Words() const { return words_; }

    // Result for the first player (+1, 0, -1) of the position with the given key and the
    // key of its mirror image, or std::nullopt when neither is in the table. Tags are
    // tried in the order win, loss, draw, and a later match overrides an earlier one.
    std::optional<int> Lookup(uint32_t lockKey, uint32_t mirrorKey) const;

  private:
    bool Contains(uint32_t word) const;
    std::vector<uint32_t> words_;
};

// Handling of one input line of the trevalk-solver program.
struct LineOptions {
    bool all = false;   // the score of every column
    bool weak = false;  // signs only
};

struct LineOutcome {
    std::string output;  // the line to print, without the newline
    std::string error;   // empty unless the line was invalid
};

// Reads the move string at the start of `line` (up to the first blank), solves it and
// formats "MOVES SCORE", or "MOVES s1 ... s7" with options.all. A trailing " weak" marks
// scores that are signs only because the oracle decided them (not added with
// options.weak, where every score is a sign). An invalid line gives "MOVES invalid".
LineOutcome SolveLine(Solver& solver, std::string_view line, const LineOptions& options);

}  // namespace trevalk::solver
