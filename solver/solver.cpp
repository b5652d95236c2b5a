#include "solver/solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <new>

#ifdef __linux__
#include <sys/mman.h>
#endif

namespace trevalk::solver {

namespace {

// Columns from the centre outwards: central pieces take part in more lines of four.
constexpr std::array<int, kWidth> kColumnOrder = {3, 2, 4, 1, 5, 0, 6};

int Sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

std::string_view DescribeError(MoveStringError error) {
    switch (error) {
        case MoveStringError::None:
            return "no error";
        case MoveStringError::BadCharacter:
            return "a move must be a digit from 1 to 7";
        case MoveStringError::ColumnFull:
            return "the column is full";
        case MoveStringError::FourOnBoard:
            return "the game is already won";
        case MoveStringError::BoardFull:
            return "the board is full";
    }
    return "unknown error";
}

// ---------------------------------------------------------------------------------------
// Position

ParseResult ParseMoves(std::string_view moves) {
    ParseResult result;
    Position position;
    for (size_t i = 0; i < moves.size(); ++i) {
        const char c = moves[i];
        const auto fail = [&](MoveStringError error) {
            result.error = error;
            result.errorIndex = static_cast<int>(i);
            return result;
        };
        if (c < '1' || c > '7') return fail(MoveStringError::BadCharacter);
        // A piece after a four is as wrong as the four itself: report the four.
        if (Position::HasFour(position.current_ ^ position.mask_))
            return fail(MoveStringError::FourOnBoard);
        const int column = c - '1';
        if (!position.CanPlay(column)) return fail(MoveStringError::ColumnFull);
        position.Play(column);
    }
    // The player who moved last is the only one who can have completed four.
    if (Position::HasFour(position.current_ ^ position.mask_)) {
        result.error = MoveStringError::FourOnBoard;
        result.errorIndex = static_cast<int>(moves.size()) - 1;
        return result;
    }
    if (position.moveCount_ == kCells) {
        result.error = MoveStringError::BoardFull;
        result.errorIndex = static_cast<int>(moves.size()) - 1;
        return result;
    }
    result.position = position;
    return result;
}

std::optional<Position> PositionFromCells(const int cells[kWidth][kHeight]) {
    uint64_t first = 0;
    uint64_t second = 0;
    int firstCount = 0;
    int secondCount = 0;
    for (int column = 0; column < kWidth; ++column) {
        bool emptyBelow = false;
        for (int row = 0; row < kHeight; ++row) {
            const int cell = cells[column][row];
            if (cell == 0) {
                emptyBelow = true;
                continue;
            }
            if (emptyBelow || (cell != 1 && cell != -1)) return std::nullopt;
            const uint64_t square = uint64_t{1} << (column * 7 + row);
            if (cell == 1) {
                first |= square;
                ++firstCount;
            } else {
                second |= square;
                ++secondCount;
            }
        }
    }
    if (firstCount != secondCount && firstCount != secondCount + 1) return std::nullopt;
    if (Position::HasFour(first) || Position::HasFour(second)) return std::nullopt;
    Position position;
    position.moveCount_ = firstCount + secondCount;
    position.mask_ = first | second;
    position.current_ = position.FirstPlayerToMove() ? first : second;
    return position;
}

void Position::Play(int column) {
    assert(CanPlay(column));
    PlaySquare((mask_ + BottomSquare(column)) & ColumnSquares(column));
}

bool Position::IsWinningMove(int column) const {
    assert(CanPlay(column));
    return (WinningSquares(current_, mask_) & Playable() & ColumnSquares(column)) != 0;
}

int Position::Cell(int column, int rowFromBottom) const {
    const uint64_t square = uint64_t{1} << (column * 7 + rowFromBottom);
    if ((mask_ & square) == 0) return 0;
    const bool moverPiece = (current_ & square) != 0;
    return moverPiece == FirstPlayerToMove() ? 1 : -1;
}

bool Position::HasFour(uint64_t pieces) {
    // Shifts: 1 vertical, 7 horizontal, 6 and 8 the two diagonals.
    for (const int shift : {1, 7, 6, 8}) {
        const uint64_t pairs = pieces & (pieces >> shift);
        if ((pairs & (pairs >> (2 * shift))) != 0) return true;
    }
    return false;
}

uint64_t Position::WinningSquares(uint64_t pieces, uint64_t mask) {
    // Vertical: only three pieces directly below can complete four.
    uint64_t squares = (pieces << 1) & (pieces << 2) & (pieces << 3);
    // Other lines: the empty square can be at either end of the four or in one of the two
    // middle places.
    for (const int shift : {7, 6, 8}) {
        uint64_t pair = (pieces << shift) & (pieces << (2 * shift));
        squares |= pair & (pieces << (3 * shift));
        squares |= pair & (pieces >> shift);
        pair = (pieces >> shift) & (pieces >> (2 * shift));
        squares |= pair & (pieces << shift);
        squares |= pair & (pieces >> (3 * shift));
    }
    return squares & (kAllSquares ^ mask);
}

uint64_t Position::NonLosingMoves() const {
    uint64_t moves = Playable();
    const uint64_t opponentWins = OpponentWinningSquares();
    const uint64_t forced = moves & opponentWins;
    if (forced != 0) {
        // Two squares to block at once: the game is lost.
        if ((forced & (forced - 1)) != 0) return 0;
        moves = forced;
    }
    // Never play just below a square where the opponent would complete four.
    return moves & ~(opponentWins >> 1);
}

int Position::ThreatCountAfter(uint64_t move) const {
    return std::popcount(WinningSquares(current_ | move, mask_ | move));
}

// ---------------------------------------------------------------------------------------
// Solver
//
// The table is made of two-entry buckets that share a cache line. An entry packs the full
// position key (49 bits) above 13 bits of data:
//   bits 0..5   the value plus kValueBias (never 0, so an all-zero entry is empty)
//   bit 6       set for a lower bound, clear for an upper bound
//   bits 7..12  the number of pieces of the position
// The first entry of a bucket keeps the position nearest the root (the larger search), the
// second takes whatever the first does not.

namespace {
constexpr int kValueBias = 32;
constexpr uint64_t kValueMask = 0x3F;
constexpr uint64_t kLowerBoundFlag = 0x40;
constexpr int kMoveCountShift = 7;
constexpr int kKeyShift = 13;

int EntryMoveCount(uint64_t entry) {
    return static_cast<int>(entry >> kMoveCountShift & 0x3F);
}
}  // namespace

// The table's storage, shared by the solvers that work on one position together.
struct Solver::Table {
    struct Free {
        void operator()(std::atomic<uint64_t>* entries) const { std::free(entries); }
    };
    std::unique_ptr<std::atomic<uint64_t>[], Free> entries;
    size_t size = 0;
    int shift = 0;
    // The bounds are exact-score bounds, or (after an oracle search) bounds of the mixed
    // oracle scores; the two must not be mixed.
    bool holdsOracleScores = false;
};

Solver::Solver(int log2TableSize) : Solver(std::make_shared<Table>()) {
    table_->size = size_t{1} << log2TableSize;
    table_->shift = 64 - (log2TableSize - 1);
    // Table probes land anywhere in tens of megabytes; huge pages spare most of the TLB
    // misses that would come with them.
    constexpr size_t kHugePage = size_t{2} << 20;
    const size_t bytes = (table_->size * sizeof(uint64_t) + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, bytes);
    if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(memory, bytes, MADV_HUGEPAGE);
#endif
    static_assert(sizeof(std::atomic<uint64_t>) == sizeof(uint64_t));
    auto* entries = static_cast<std::atomic<uint64_t>*>(memory);
    for (size_t i = 0; i < table_->size; ++i) new (&entries[i]) std::atomic<uint64_t>(0);
    table_->entries.reset(entries);
    entries_ = entries;
    tableShift_ = table_->shift;
}

Solver::Solver(std::shared_ptr<Table> table)
    : table_(std::move(table)), entries_(table_->entries.get()), tableShift_(table_->shift) {}

Solver Solver::SharingTableWith(const Solver& other) {
    Solver solver(other.table_);
    solver.eightPieceOracle_ = other.eightPieceOracle_;
    return solver;
}

void Solver::ClearTable() {
    for (size_t i = 0; i < table_->size; ++i) entries_[i].store(0, std::memory_order_relaxed);
}

void Solver::PrepareTable(bool oracleScores) {
    if (oracleScores != table_->holdsOracleScores) {
        ClearTable();
        table_->holdsOracleScores = oracleScores;
    }
}

uint64_t Solver::Probe(uint64_t key) const {
    const std::atomic<uint64_t>* bucket = &entries_[BucketIndex(key) * 2];
    const uint64_t first = bucket[0].load(std::memory_order_relaxed);
    if ((first >> kKeyShift) == key && first != 0) return first;
    const uint64_t second = bucket[1].load(std::memory_order_relaxed);
    if ((second >> kKeyShift) == key && second != 0) return second;
    return 0;
}

void Solver::Store(uint64_t key, int moveCount, int value, bool lowerBound) {
    std::atomic<uint64_t>* bucket = &entries_[BucketIndex(key) * 2];
    const uint64_t entry = key << kKeyShift | static_cast<uint64_t>(moveCount) << kMoveCountShift |
                           (lowerBound ? kLowerBoundFlag : 0) |
                           static_cast<uint64_t>(value + kValueBias);
    const uint64_t first = bucket[0].load(std::memory_order_relaxed);
    if ((first >> kKeyShift) == key) {
        bucket[0].store(entry, std::memory_order_relaxed);
    } else if (first == 0 || moveCount <= EntryMoveCount(first)) {
        bucket[1].store(first, std::memory_order_relaxed);
        bucket[0].store(entry, std::memory_order_relaxed);
    } else {
        bucket[1].store(entry, std::memory_order_relaxed);
    }
}

void Solver::SetEightPieceOracle(EightPieceOracle eightPieceOracle) {
    eightPieceOracle_ = std::move(eightPieceOracle);
    // Results that came from another oracle may no longer hold.
    if (table_->holdsOracleScores) {
        ClearTable();
        table_->holdsOracleScores = false;
    }
}

// Alpha-beta search of a position in which the side to move cannot win at once. The result
// r satisfies: r <= alpha means the score is at most r, r >= beta means it is at least r,
// and otherwise r is the score.
int Solver::Negamax(const Position& position, int alpha, int beta) {
    assert(alpha < beta);
    assert(!position.CanWinNext());
    // The stop flag is shared with another thread: read it only now and then.
    if ((++nodeCount_ & 0x3FF) == 0 &&
        ((stop_ != nullptr && stop_->load(std::memory_order_relaxed)) ||
         (deadline_ != NoDeadline() && Clock::now() >= deadline_) || (pollHook_ && pollHook_()))) {
        stopped_ = true;
    }
    if (stopped_) return alpha;
    const int moveCount = position.moveCount_;
    const uint64_t key = position.Key();
    __builtin_prefetch(&entries_[BucketIndex(key) * 2]);

    // With 8 pieces the first player is to move, so the oracle's result is the mover's.
    if (oracleActive_ && moveCount == 8) {
        if (const std::optional<int> result = eightPieceOracle_(position)) return *result;
    }

    const uint64_t next = position.NonLosingMoves();
    // Every move lets the opponent complete four at once.
    if (next == 0) return -(kCells - moveCount) / 2;
    // Two squares left and no immediate win for either side: a draw.
    if (moveCount >= kCells - 2) return 0;

    // The opponent cannot win with its next piece, and neither can we with this one.
    const int lowest = -(kCells - 2 - moveCount) / 2;
    if (alpha < lowest) {
        alpha = lowest;
        if (alpha >= beta) return alpha;
    }
    int highest = (kCells - 1 - moveCount) / 2;

    if (const uint64_t entry = Probe(key)) {
        const int value = static_cast<int>(entry & kValueMask) - kValueBias;
        if ((entry & kLowerBoundFlag) != 0) {
            if (alpha < value) {
                alpha = value;
                if (alpha >= beta) return alpha;
            }
        } else {
            highest = std::min(highest, value);
        }
    }
    if (beta > highest) {
        beta = highest;
        if (alpha >= beta) return beta;
    }

    // Order the moves by the number of winning squares they create, centre first on ties.
    std::array<uint64_t, kWidth> moves;
    std::array<int, kWidth> scores;
    int moveTotal = 0;
    const uint64_t childPieces = position.current_ ^ position.mask_;
    for (const int column : kColumnOrder) {
        const uint64_t move = next & Position::ColumnSquares(column);
        if (move == 0) continue;
        // Start loading the child's table entry now, while the ordering work goes on.
        __builtin_prefetch(&entries_[BucketIndex(childPieces + (position.mask_ | move)) * 2]);
        const int score = position.ThreatCountAfter(move);
        int place = moveTotal++;
        for (; place > 0 && scores[place - 1] < score; --place) {
            moves[place] = moves[place - 1];
            scores[place] = scores[place - 1];
        }
        moves[place] = move;
        scores[place] = score;
    }

    if (moveCount == reversedMoveCount_) std::reverse(moves.begin(), moves.begin() + moveTotal);

    // A child whose stored upper bound already proves enough for a cut-off spares its search.
    for (int i = 0; i < moveTotal; ++i) {
        const uint64_t found = Probe(childPieces + (position.mask_ | moves[i]));
        if (found == 0 || (found & kLowerBoundFlag) != 0) continue;
        const int score = kValueBias - static_cast<int>(found & kValueMask);
        if (score >= beta) {
            if (moveCount == rootMoveCount_) rootCutMove_ = moves[i];
            Store(key, moveCount, score, true);
            return score;
        }
    }

    for (int i = 0; i < moveTotal; ++i) {
        Position child = position;
        child.PlaySquare(moves[i]);
        const int score = -Negamax(child, -beta, -alpha);
        // A stopped search proves nothing: keep it out of the table.
        if (stopped_) return alpha;
        if (score >= beta) {
            if (moveCount == rootMoveCount_) rootCutMove_ = moves[i];
            Store(key, moveCount, score, true);
            return score;
        }
        alpha = std::max(alpha, score);
        if (moveCount == rootMoveCount_ && rootProgress_ != nullptr)
            rootProgress_->fetch_add(1, std::memory_order_relaxed);
    }
    Store(key, moveCount, alpha, false);
    return alpha;
}

int Solver::SolveUnfinished(const Position& position, bool weak) {
    const int moveCount = position.moveCount_;
    if (position.CanWinNext()) return weak ? 1 : (kCells + 1 - moveCount) / 2;

    auto [low, high] = InitialRange(position, weak);
    // Narrow [low, high] with null-window searches.
    while (low < high) {
        const int probe = NextProbe(low, high);
        // A win is proven by the last search, which fails high: its cut at the root names
        // the winning column.
        rootCutMove_ = 0;
        const int result = Negamax(position, probe, probe + 1);
        if (stopped_) return 0;
        if (result <= probe) {
            high = result;
        } else {
            low = result;
        }
    }
    return weak ? Sign(low) : low;
}

Solver::Range Solver::InitialRange(const Position& position, bool weak) {
    const int moveCount = position.moveCount_;
    Range range{-(kCells - moveCount) / 2, (kCells + 1 - moveCount) / 2};
    if (weak) {
        range.low = std::max(range.low, -1);
        range.high = std::min(range.high, 1);
    }
    return range;
}

int Solver::NextProbe(int low, int high) {
    // Scores near zero are cheaper to prove or refute than the middle of the range.
    int probe = low + (high - low) / 2;
    if (probe <= 0 && low / 2 < probe) {
        probe = low / 2;
    } else if (probe >= 0 && high / 2 > probe) {
        probe = high / 2;
    }
    return probe;
}

void Solver::StartSearch(int pieces, bool useOracle) {
    stopped_ = false;
    rootCutMove_ = 0;
    oracleActive_ = OracleApplies(pieces, useOracle);
    PrepareTable(oracleActive_);
    usedOracle_ = oracleActive_;
}

int Solver::Solve(const Position& position, bool weak, bool useOracle) {
    StartSearch(position.MoveCount(), useOracle);
    rootMoveCount_ = position.moveCount_;
    const int score = SolveUnfinished(position, weak || oracleActive_);
    rootMoveCount_ = -1;
    return score;
}

int Solver::WinningColumn() const {
    return rootCutMove_ == 0 ? -1 : std::countr_zero(rootCutMove_) / 7;
}

int Solver::NullWindow(const Position& position, int value, bool useOracle, bool reverseRootOrder) {
    StartSearch(position.MoveCount(), useOracle);
    if (position.CanWinNext()) return oracleActive_ ? 1 : (kCells + 1 - position.MoveCount()) / 2;
    if (reverseRootOrder) reversedMoveCount_ = position.moveCount_;
    rootMoveCount_ = position.moveCount_;
    const int result = Negamax(position, value, value + 1);
    rootMoveCount_ = -1;
    reversedMoveCount_ = -1;
    return result;
}

std::array<int, kWidth> Solver::AnalyzeMoves(const Position& position, bool weak) {
    StartSearch(position.MoveCount() + 1, true);
    weak = weak || oracleActive_;

    std::array<int, kWidth> scores;
    for (int column = 0; column < kWidth; ++column) {
        if (!position.CanPlay(column)) {
            scores[column] = kFullColumnScore;
        } else if (position.IsWinningMove(column)) {
            scores[column] = weak ? 1 : (kCells + 1 - position.MoveCount()) / 2;
        } else {
            Position child = position;
            child.Play(column);
            scores[column] = -SolveUnfinished(child, weak);
        }
    }
    return scores;
}

// ---------------------------------------------------------------------------------------
// EightPieceTable

bool EightPieceTable::Load(const std::string& path, std::string& error) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        error = "cannot open " + path;
        return false;
    }
    const std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)),
                                           std::istreambuf_iterator<char>());
    if (file.bad()) {
        error = "cannot read " + path;
        return false;
    }
    if (bytes.size() % 4 != 0) {
        error = path + " is not a list of 4-byte words";
        return false;
    }
    std::vector<uint32_t> words(bytes.size() / 4);
    for (size_t i = 0; i < words.size(); ++i) {
        const unsigned char* b = &bytes[i * 4];
        words[i] =
            uint32_t{b[0]} | uint32_t{b[1]} << 8 | uint32_t{b[2]} << 16 | uint32_t{b[3]} << 24;
    }
    if (!std::is_sorted(words.begin(), words.end())) {
        error = path + " is not sorted";
        return false;
    }
    words_ = std::move(words);
    return true;
}

bool EightPieceTable::Contains(uint32_t word) const {
    return std::binary_search(words_.begin(), words_.end(), word);
}

std::optional<int> EightPieceTable::Lookup(uint32_t lockKey, uint32_t mirrorKey) const {
    std::optional<int> result;
    const std::array<std::pair<uint32_t, int>, 3> tags = {
        {{kWinTag, 1}, {kLossTag, -1}, {kDrawTag, 0}}};
    for (const auto& [tag, value] : tags) {
        if (Contains(lockKey ^ tag) || Contains(mirrorKey ^ tag)) result = value;
    }
    return result;
}

// ---------------------------------------------------------------------------------------
// Input lines

LineOutcome SolveLine(Solver& solver, std::string_view line, const LineOptions& options) {
    const size_t blank = line.find_first_of(" \t\r");
    const std::string_view moves = line.substr(0, blank);
    LineOutcome outcome;
    outcome.output = std::string(moves);

    const ParseResult parsed = ParseMoves(moves);
    if (!parsed.position) {
        outcome.output += " invalid";
        outcome.error = "invalid move string \"" + std::string(moves) +
                        "\": " + std::string(DescribeError(parsed.error)) + " (move " +
                        std::to_string(parsed.errorIndex + 1) + ")";
        return outcome;
    }

    if (options.all) {
        for (const int score : solver.AnalyzeMoves(*parsed.position, options.weak)) {
            outcome.output += ' ';
            outcome.output += std::to_string(score);
        }
    } else {
        outcome.output += ' ';
        outcome.output += std::to_string(solver.Solve(*parsed.position, options.weak));
    }
    if (solver.UsedOracle() && !options.weak) outcome.output += " weak";
    return outcome;
}

}  // namespace trevalk::solver
