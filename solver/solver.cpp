#include "solver/solver.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <mutex>
#include <new>
#include <thread>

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

uint64_t ThreatSquares(uint64_t pieces);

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
    return ThreatSquares(pieces) & (kAllSquares ^ mask);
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
// A position and its mirror image have the same score, so the table keeps one entry for
// both, under the smaller of their two keys. An entry packs that key (49 bits) above 15
// bits of data:
//   bits 0..5    the value plus kValueBias
//   bits 6..7    the kind of bound: lower, upper or exact (never 0, so an entry is never 0)
//   bits 8..10   the best move found, a column of the stored orientation
//   bits 11..14  the work the result took: about log8 of the positions searched for it
// A position may sit in the slot its key hashes to or the next one; a new result replaces
// the one of the two that took less work.

namespace {
constexpr int kValueBias = 32;
constexpr uint64_t kValueMask = 0x3F;
constexpr int kKindShift = 6;
constexpr uint64_t kLowerBound = 1;
constexpr uint64_t kUpperBound = 2;
constexpr uint64_t kExact = 3;
constexpr int kMoveShift = 8;
constexpr int kWorkShift = 11;
constexpr int kKeyShift = 15;

constexpr uint64_t kBottomRow = 0x40810204081ULL;
constexpr uint64_t kAllSquares = kBottomRow * 0x3F;
// The second, fourth and sixth square of every column.
constexpr uint64_t kEvenRowSquares = kBottomRow * 0x2A;

// Children whose table entries are read before the search decides its move order: the
// nearer the root, the more a cut-off found there saves.
// (Read up to 29 pieces against 26: Test_L2_R2 10.4 M -> 9.5 M positions, the first 50
// of Test_L1_R2 26.0 M -> 23.1 M; up to 20 pieces: 11.3 M and 30.0 M.)
constexpr int kEnhancedCutoffPieces = kCells - 12;

// Plies from the root within which helper threads vary the move order.
constexpr int kHelperOrderPlies = 12;

int EntryValue(uint64_t entry) {
    return static_cast<int>(entry & kValueMask) - kValueBias;
}
uint64_t EntryKind(uint64_t entry) {
    return entry >> kKindShift & 3;
}
int EntryWork(uint64_t entry) {
    return static_cast<int>(entry >> kWorkShift & 0xF);
}

// The key of the mirror image: the seven 7-bit column groups in reverse order.
uint64_t MirrorKey(uint64_t key) {
    uint64_t mirrored = 0;
    for (int column = 0; column < kWidth; ++column)
        mirrored |= (key >> (7 * column) & 0x7F) << (7 * (kWidth - 1 - column));
    return mirrored;
}

bool HasFourIn(uint64_t pieces) {
    for (const int shift : {1, 7, 6, 8}) {
        const uint64_t pairs = pieces & (pieces >> shift);
        if ((pairs & (pairs >> (2 * shift))) != 0) return true;
    }
    return false;
}

// Squares where `pieces` would complete four, filled or not.
uint64_t ThreatSquares(uint64_t pieces) {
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
    return squares & kAllSquares;
}

// Score of a win or loss completed with the piece played as move number `move` (1-based)
// for the side that makes it.
constexpr int WinScoreAt(int move) {
    return (kCells + 2 - move) / 2;
}

// An upper bound on the score of a position with the first player to move, from the
// second player's answer in the same column (claimeven): it gets every empty square on
// the second, fourth or sixth row except those playable now (a playable square of that
// kind, in a column of odd height, may go to either side; the first player then plays it
// and the second answers on another such square, there being an even number of them).
// When the rest cannot hold four of the first player, it cannot win; when the second
// player's squares hold four besides, it loses.
int EvenSquaresBound(uint64_t mover, uint64_t mask) {
    const uint64_t playable = (mask + kBottomRow) & kAllSquares;
    const uint64_t secondSquares = (mover ^ mask) | (kEvenRowSquares & ~mask & ~playable);
    if (HasFourIn(kAllSquares & ~secondSquares)) return kCells;
    return HasFourIn(secondSquares) ? -1 : 0;
}
}  // namespace

// A position on its way through the search, with what is known of it so far (scores for
// its side to move).
// Left uninitialized until Settle fills it, as the search makes seven at every step.
struct Solver::Node {
    Position position;
    bool flipped;   // the side to move changed while following forced moves
    bool mirrored;  // key is the mirror image's
    bool probed;    // entry holds what the table knew
    int low;
    int high;
    uint64_t moves;            // the moves that do not lose at once
    uint64_t opponentThreats;  // empty squares where the opponent would complete four
    uint64_t key;              // the key shared with the mirror image
    uint64_t entry;
};

// The table's storage, shared by the solvers that work on one position together.
struct Solver::Table {
    struct Free {
        void operator()(std::atomic<uint64_t>* entries) const { std::free(entries); }
    };
    std::unique_ptr<std::atomic<uint64_t>[], Free> entries;
    size_t size = 0;
    // The bounds are exact-score bounds, or (after an oracle search) bounds of the mixed
    // oracle scores; the two must not be mixed.
    bool holdsOracleScores = false;
};

// Threads that join the searches of a solver (SetThreads).
struct Solver::Helpers {
    std::vector<std::unique_ptr<Solver>> solvers;
    std::vector<std::thread> threads;
    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable idle;
    uint64_t generation = 0;
    bool quit = false;
    int busy = 0;
    // The search they join.
    Position position;
    int alpha = 0;
    int beta = 0;
    bool oracleActive = false;
    // Set by the first helper to finish, with its result; also tells the others to stop.
    std::atomic<bool> finished{false};
    int result = 0;
    uint64_t cutMove = 0;
    // Set when the asking thread has finished (or stopped): the helpers stop.
    std::atomic<bool> over{false};

    ~Helpers() {
        {
            const std::lock_guard lock(mutex);
            quit = true;
        }
        wake.notify_all();
        for (std::thread& thread : threads) thread.join();
    }
};

Solver::Solver(int log2TableSize) : Solver(WithTableBytes(sizeof(uint64_t) << log2TableSize)) {}

Solver Solver::WithTableBytes(size_t bytes) {
    auto table = std::make_shared<Table>();
    table->size = std::max<size_t>(bytes / sizeof(uint64_t), 2);
    // Table probes land anywhere in tens of megabytes; huge pages spare most of the TLB
    // misses that would come with them.
    constexpr size_t kHugePage = size_t{2} << 20;
    const size_t allocated =
        (table->size * sizeof(uint64_t) + kHugePage - 1) / kHugePage * kHugePage;
    void* memory = std::aligned_alloc(kHugePage, allocated);
    if (memory == nullptr) throw std::bad_alloc();
#ifdef MADV_HUGEPAGE
    madvise(memory, allocated, MADV_HUGEPAGE);
#endif
    static_assert(sizeof(std::atomic<uint64_t>) == sizeof(uint64_t));
    auto* entries = static_cast<std::atomic<uint64_t>*>(memory);
    for (size_t i = 0; i < table->size; ++i) new (&entries[i]) std::atomic<uint64_t>(0);
    table->entries.reset(entries);
    return Solver(std::move(table));
}

Solver::Solver(std::shared_ptr<Table> table)
    : table_(std::move(table)), entries_(table_->entries.get()), bucketCount_(table_->size - 1) {}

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
    const std::atomic<uint64_t>* slots = &entries_[BucketIndex(key)];
    const uint64_t first = slots[0].load(std::memory_order_relaxed);
    if ((first >> kKeyShift) == key && first != 0) return first;
    const uint64_t second = slots[1].load(std::memory_order_relaxed);
    if ((second >> kKeyShift) == key && second != 0) return second;
    return 0;
}

void Solver::Store(uint64_t key, uint64_t entry) {
    std::atomic<uint64_t>* slots = &entries_[BucketIndex(key)];
    const uint64_t first = slots[0].load(std::memory_order_relaxed);
    const uint64_t second = slots[1].load(std::memory_order_relaxed);
    const bool firstHolds = first != 0 && (first >> kKeyShift) == key;
    const bool secondHolds = second != 0 && (second >> kKeyShift) == key;
    // The position's own entry is replaced; otherwise the one that took less work.
    const int slot = !firstHolds && (secondHolds || EntryWork(second) < EntryWork(first));
    slots[slot].store(entry, std::memory_order_relaxed);
}

void Solver::SetEightPieceOracle(EightPieceOracle eightPieceOracle) {
    eightPieceOracle_ = std::move(eightPieceOracle);
    if (helpers_) {
        for (const auto& helper : helpers_->solvers) helper->eightPieceOracle_ = eightPieceOracle_;
    }
    // Results that came from another oracle may no longer hold.
    if (table_->holdsOracleScores) {
        ClearTable();
        table_->holdsOracleScores = false;
    }
}

void Solver::CheckStop() {
    if ((stop_ != nullptr && stop_->load(std::memory_order_relaxed)) ||
        (helperFinished_ != nullptr && helperFinished_->load(std::memory_order_relaxed)) ||
        (deadline_ != NoDeadline() && Clock::now() >= deadline_) || (pollHook_ && pollHook_())) {
        stopped_ = true;
    }
}

// Looks at a position in which the side to move cannot win at once, and plays its forced
// moves (with followForced) while there are any: a single square to block, or a single
// move that does not hand the opponent a win. Settles it when the rules decide it, the
// bounds known without a search leave nothing inside the window [alpha, beta] (of the
// node's first side to move) or (with probe) the table does. Otherwise the node is left
// at its first position with a choice, with the bounds found (low, high), its moves and
// (with probe) its table entry.
bool Solver::Settle(Node& node, int alpha, int beta, int& value, bool followForced, bool probe) {
    Position& position = node.position;
    for (;;) {
        const auto settled = [&](int result) {
            value = node.flipped ? -result : result;
            return true;
        };
        const int moveCount = position.moveCount_;
        // With 8 pieces the first player is to move, so the oracle's result is the mover's.
        if (oracleActive_ && moveCount == 8) {
            if (const std::optional<int> result = eightPieceOracle_(position))
                return settled(*result);
        }
        const uint64_t mask = position.mask_;
        const uint64_t mover = position.current_;
        const uint64_t opponent = mover ^ mask;
        const uint64_t empty = kAllSquares & ~mask;
        const uint64_t threats = ThreatSquares(opponent) & empty;
        const uint64_t playable = (mask + kBottomRow) & kAllSquares;
        const uint64_t forced = playable & threats;
        uint64_t moves = playable & ~(threats >> 1);
        if (forced != 0) {
            // Two squares to block at once, or one under another: the game is lost.
            if ((forced & (forced - 1)) != 0) moves = 0;
            moves &= forced;
        }
        if (moves == 0) return settled(-WinScoreAt(moveCount + 2));
        // Two squares left and no immediate win for either side: a draw.
        if (moveCount >= kCells - 2) return settled(0);

        // Neither side wins with its next piece.
        int low = -WinScoreAt(moveCount + 4);
        int high = WinScoreAt(moveCount + 3);
        if (!HasFourIn(mover | empty)) high = std::min(high, 0);
        if (!HasFourIn(opponent | empty)) low = std::max(low, 0);
        if (moveCount % 2 == 0) high = std::min(high, EvenSquaresBound(mover, mask));

        // The window in the terms of the side to move now.
        const int a = node.flipped ? -beta : alpha;
        const int b = node.flipped ? -alpha : beta;
        if (low >= b) return settled(low);
        if (high <= a) return settled(high);

        if (followForced && (moves & (moves - 1)) == 0) {
            position.PlaySquare(moves);
            node.flipped = !node.flipped;
            continue;
        }

        node.moves = moves;
        node.opponentThreats = threats;
        const uint64_t key = position.Key();
        const uint64_t mirrored = MirrorKey(key);
        node.mirrored = mirrored < key;
        node.key = node.mirrored ? mirrored : key;
        if (!probe) {
            // Searched soon: start loading its entry.
            __builtin_prefetch(&entries_[BucketIndex(node.key)]);
        } else {
            node.probed = true;
            node.entry = Probe(node.key);
            if (node.entry != 0) {
                const int stored = EntryValue(node.entry);
                const uint64_t kind = EntryKind(node.entry);
                if (kind == kExact) return settled(stored);
                if (kind == kLowerBound) {
                    low = std::max(low, stored);
                    if (low >= b) return settled(low);
                } else {
                    high = std::min(high, stored);
                    if (high <= a) return settled(high);
                }
            }
        }
        node.low = low;
        node.high = high;
        return false;
    }
}

// Alpha-beta search of a node that Settle left open. The result r satisfies: r <= alpha
// means the score is at most r, r >= beta means it is at least r, and otherwise r is the
// score.
int Solver::Negamax(Node& node, int alpha, int beta) {
    assert(alpha < beta);
    // The stop flag is shared with another thread: read it only now and then.
    if ((++nodeCount_ & 0x3FF) == 0) CheckStop();
    if (stopped_) return alpha;
    const uint64_t nodesBefore = nodeCount_;
    const Position& position = node.position;
    const int moveCount = position.moveCount_;
    const int alphaAtStart = alpha;
    const int betaAtStart = beta;

    if (!node.probed) {
        node.entry = Probe(node.key);
        node.probed = true;
    }
    if (node.low >= beta) return node.low;
    if (node.high <= alpha) return node.high;
    alpha = std::max(alpha, node.low);
    beta = std::min(beta, node.high);
    int tableMove = -1;
    if (node.entry != 0) {
        const int stored = EntryValue(node.entry);
        switch (EntryKind(node.entry)) {
            case kExact:
                return stored;
            case kLowerBound:
                if (stored >= beta) return stored;
                alpha = std::max(alpha, stored);
                tableMove = static_cast<int>(node.entry >> kMoveShift & 7);
                if (node.mirrored) tableMove = kWidth - 1 - tableMove;
                break;
            default:
                if (stored <= alpha) return stored;
                beta = std::min(beta, stored);
                break;
        }
    }

    // Every child is settled first where it can be without a search; the others are
    // ordered and searched.
    std::array<Node, kWidth> children;
    std::array<int, kWidth> order;
    std::array<int, kWidth> scores;
    int open = 0;
    int value = -kCells;
    const uint64_t childPieces = position.current_ ^ position.mask_;
    for (const int column : kColumnOrder) {
        const uint64_t move = node.moves & Position::ColumnSquares(column);
        if (move == 0) continue;
        Node& child = children[static_cast<size_t>(column)];
        child.position = position;
        child.position.PlaySquare(move);
        child.flipped = false;
        child.probed = false;
        if (moveCount + 1 < kEnhancedCutoffPieces) {
            __builtin_prefetch(
                &entries_[BucketIndex(std::min(childPieces + child.position.mask_,
                                               MirrorKey(childPieces + child.position.mask_)))]);
        }
        int childValue = 0;
        int score;
        if (Settle(child, -beta, -alpha, childValue, true, moveCount + 1 < kEnhancedCutoffPieces)) {
            score = -childValue;
        } else {
            // What is known of the child bounds this move from below.
            score = child.flipped ? child.low : -child.high;
            // Order: squares that would complete four for the mover, near the squares that
            // can be played next and not above an opponent's square, first.
            const uint64_t mover = position.current_ | move;
            const uint64_t mask = position.mask_ | move;
            const uint64_t threats = ThreatSquares(mover) & ~mask & ~(node.opponentThreats << 1);
            const uint64_t next = (mask + kBottomRow) & kAllSquares;
            const uint64_t above = (next << 1) & kAllSquares;
            int guess = 120 * std::popcount(threats & above) +
                        50 * std::popcount(threats & (above << 1)) + 30 * std::popcount(threats) +
                        (column == tableMove ? 50 : 0);
            guess += std::min(column, kWidth - 1 - column) * 10 / kWidth;
            if (orderSeed_ != 0 && moveCount < rootMoveCount_ + kHelperOrderPlies) {
                // A helper thread's own order near the root: the guess moved by up to half
                // a threat that can be played soon.
                const uint64_t mixed =
                    (node.key ^ orderSeed_ << 49 ^ static_cast<uint64_t>(column)) *
                    0x9E3779B97F4A7C15ULL;
                guess += static_cast<int>(mixed >> 58);
            }
            int place = open++;
            for (; place > 0 && scores[static_cast<size_t>(place - 1)] < guess; --place) {
                order[static_cast<size_t>(place)] = order[static_cast<size_t>(place - 1)];
                scores[static_cast<size_t>(place)] = scores[static_cast<size_t>(place - 1)];
            }
            order[static_cast<size_t>(place)] = column;
            scores[static_cast<size_t>(place)] = guess;
        }
        value = std::max(value, score);
        if (score > alpha) {
            alpha = score;
            if (alpha >= beta) {
                if (moveCount == rootMoveCount_) rootCutMove_ = move;
                return alpha;
            }
        }
    }

    // No move makes an immediate loss of the opponent: no win before the fifth piece from now.
    const int latest = WinScoreAt(moveCount + 5);
    if (latest <= alpha) return latest;
    beta = std::min(beta, latest);
    if (open == 0) return value;

    if (moveCount == reversedMoveCount_) std::reverse(order.begin(), order.begin() + open);

    int bestColumn = order[0];
    int bestSearched = -kCells;
    for (int i = 0; i < open; ++i) {
        const int column = order[static_cast<size_t>(i)];
        Node& child = children[static_cast<size_t>(column)];
        const int score =
            child.flipped ? Negamax(child, alpha, beta) : -Negamax(child, -beta, -alpha);
        // A stopped search proves nothing: keep it out of the table.
        if (stopped_) return alpha;
        if (score > bestSearched) {
            bestSearched = score;
            bestColumn = column;
        }
        value = std::max(value, score);
        if (score > alpha) {
            alpha = score;
            if (alpha >= beta) {
                if (moveCount == rootMoveCount_)
                    rootCutMove_ = node.moves & Position::ColumnSquares(column);
                break;
            }
        }
        if (moveCount == rootMoveCount_ && rootProgress_ != nullptr)
            rootProgress_->fetch_add(1, std::memory_order_relaxed);
    }

    uint64_t kind = kExact;
    if (value <= alphaAtStart) {
        kind = kUpperBound;
    } else if (value >= betaAtStart) {
        kind = kLowerBound;
    }
    const uint64_t work =
        std::min<uint64_t>(static_cast<uint64_t>(std::bit_width(nodeCount_ - nodesBefore)) / 3, 15);
    const int storedColumn = node.mirrored ? kWidth - 1 - bestColumn : bestColumn;
    Store(node.key, node.key << kKeyShift | work << kWorkShift |
                        static_cast<uint64_t>(storedColumn) << kMoveShift | kind << kKindShift |
                        static_cast<uint64_t>(value + kValueBias));
    return value;
}

int Solver::SearchRootAlone(const Position& position, int alpha, int beta) {
    Node root;
    root.position = position;
    root.flipped = false;
    root.probed = false;
    int value = 0;
    if (Settle(root, alpha, beta, value, false, false)) return value;
    return Negamax(root, alpha, beta);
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
        const int result = SearchRoot(position, probe, probe + 1);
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
    // Far from zero first, halfway to the bound on the side of the middle: a quick win or
    // loss is cheap to prove or to rule out, and so is a bound far from the score. Once
    // the probes would come within 3 of zero: the sign, then the value next to the bound
    // nearer zero, since a proof that the game lasts at least so long is cheaper the nearer
    // the real end it stops, and a fail-soft result often skips several values. (One
    // thread, 64 MiB: Test_L2_R2 10.6 M positions, the first 300 of Test_L1_R1 0.33 M,
    // the first 50 of Test_L1_R2 19.7 M; halving the range gave 11.1 M, 2.1 M and 23.6 M,
    // the far probes alone 12.1 M, 0.33 M and 22.3 M, the near ones alone 10.4 M, 7.2 M and
    // 26.0 M.)
    int probe = low + (high - low) / 2;
    if (probe <= 0 && low / 2 < probe) {
        probe = low / 2;
    } else if (probe >= 0 && high / 2 > probe) {
        probe = high / 2;
    }
    if (probe >= 3 || probe <= -3) return probe;
    if (low < 0 && high > 0) return 0;
    return low >= 0 ? low : high - 1;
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
    const int result = SearchRoot(position, value, value + 1);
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
// Helper threads

Solver::Solver(Solver&&) noexcept = default;
Solver& Solver::operator=(Solver&&) noexcept = default;
Solver::~Solver() = default;

void Solver::SetThreads(int threads) {
    helpers_.reset();
    if (threads <= 1) return;
    helpers_ = std::make_unique<Helpers>();
    for (int i = 1; i < threads; ++i) {
        auto helper = std::make_unique<Solver>(SharingTableWith(*this));
        helper->orderSeed_ = static_cast<uint64_t>(i);
        helper->stop_ = &helpers_->over;
        helper->helperFinished_ = &helpers_->finished;
        helpers_->solvers.push_back(std::move(helper));
    }
    for (int i = 0; i + 1 < threads; ++i)
        helpers_->threads.emplace_back(&Solver::HelperLoop, helpers_.get(), i);
}

int Solver::Threads() const {
    return helpers_ ? static_cast<int>(helpers_->solvers.size()) + 1 : 1;
}

uint64_t Solver::NodeCount() const {
    uint64_t count = nodeCount_;
    if (helpers_) {
        for (const auto& helper : helpers_->solvers) count += helper->nodeCount_;
    }
    return count;
}

void Solver::HelperLoop(Helpers* helpers, int index) {
    Helpers& h = *helpers;
    Solver& solver = *h.solvers[static_cast<size_t>(index)];
    uint64_t seen = 0;
    for (;;) {
        Position position;
        int alpha = 0;
        int beta = 0;
        {
            std::unique_lock lock(h.mutex);
            h.wake.wait(lock, [&] { return h.quit || h.generation != seen; });
            if (h.quit) return;
            seen = h.generation;
            position = h.position;
            alpha = h.alpha;
            beta = h.beta;
            solver.oracleActive_ = h.oracleActive;
        }
        solver.stopped_ = false;
        solver.rootCutMove_ = 0;
        solver.rootMoveCount_ = position.moveCount_;
        const int result = solver.SearchRootAlone(position, alpha, beta);
        const std::lock_guard lock(h.mutex);
        if (!solver.stopped_ && !h.finished.load(std::memory_order_relaxed)) {
            h.result = result;
            h.cutMove = solver.rootCutMove_;
            h.finished.store(true, std::memory_order_relaxed);
        }
        if (--h.busy == 0) h.idle.notify_all();
    }
}

int Solver::SearchRoot(const Position& position, int alpha, int beta) {
    if (!helpers_) return SearchRootAlone(position, alpha, beta);
    Helpers& h = *helpers_;
    {
        const std::lock_guard lock(h.mutex);
        h.position = position;
        h.alpha = alpha;
        h.beta = beta;
        h.oracleActive = oracleActive_;
        h.finished.store(false, std::memory_order_relaxed);
        h.over.store(false, std::memory_order_relaxed);
        h.busy = static_cast<int>(h.solvers.size());
        ++h.generation;
    }
    h.wake.notify_all();
    helperFinished_ = &h.finished;
    int result = SearchRootAlone(position, alpha, beta);
    helperFinished_ = nullptr;
    h.over.store(true, std::memory_order_relaxed);
    std::unique_lock lock(h.mutex);
    h.idle.wait(lock, [&] { return h.busy == 0; });
    if (stopped_ && h.finished.load(std::memory_order_relaxed)) {
        // A helper finished first; unless the caller stopped the search as well, its
        // result stands.
        stopped_ = false;
        CheckStop();
        if (!stopped_) {
            result = h.result;
            if (position.moveCount_ == rootMoveCount_) rootCutMove_ = h.cutMove;
        }
    }
    return result;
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
