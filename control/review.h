// The review of a game: every position of the game is solved, and every move gets its
// exact value, the best value the position had and a mark that says whether the move gave
// the result away, kept it less well than the best move, or was the only move that kept it.
#pragma once

#include <array>
#include <functional>
#include <string_view>
#include <vector>

#include "control/game.h"
#include "control/proof.h"
#include "engine/book.h"

namespace trevalk {

// A value in the solver's convention for one side: positive a win, 22 minus the winner's
// pieces at its four (the sooner, the larger); 0 a draw; negative a loss. Where only the
// result is known (the first moves of a game, whose exact distances take minutes to
// prove), the score is its sign: 1, 0 or -1. A draw is always exact.
struct ReviewValue {
    int score = 0;
    bool exact = false;

    int Sign() const { return score > 0 ? 1 : score < 0 ? -1 : 0; }
    ReviewValue Negated() const { return {-score, exact}; }
    // The value as trevalk-cli review prints it: the exact score, or "+" and "-" for a win
    // and a loss whose distance is not known.
    std::string Text() const;
    bool operator==(const ReviewValue&) const = default;
};

enum class MoveMark {
    None,
    Blunder,     // "??": the move changed the result (a win given up, a draw lost)
    Inaccuracy,  // "?": the result kept, but a win later or a loss sooner than the best
    OnlyMove,    // "!": the only move that kept the result, with more than one open
};

// "??", "?", "!" or "" for none.
const char* MoveMarkText(MoveMark mark);

struct MoveReview {
    int number = 0;      // 1 for the first move of the game
    int column = 0;      // 1..7
    bool yellow = true;  // the side that played it
    ReviewValue before;  // the best value of the position before the move, for that side
    ReviewValue after;   // the value of the move played, for that side
    MoveMark mark = MoveMark::None;
    // A column (1..7) of the best value of the position before the move: among the
    // columns of the best result the one of the best exact score where those are known,
    // nearest the centre among equals.
    int bestColumn = 0;
    int openColumns = 0;  // the columns that could take a disc
};

struct ReviewOptions {
    // Positions with at least this many pieces get exact scores; those with fewer get
    // their results only (an exact proof of an early position can take minutes).
    int exactFromPieces = 12;
};

// Why a text is not a game to review; MoveStringProblem::None when it is one. A game may
// end with a line of four or a full board; moves after a four and into a full column are
// refused, as are characters other than the digits 1 to 7. The empty string is a game
// without moves.
MoveStringProblem ReadReviewGame(std::string_view moves, std::vector<int>& columns);

// Called for each move as soon as it is reviewed. The moves are solved from the end of
// the game backwards (the later positions leave in the shared table what the earlier ones
// need), so they arrive last move first.
using OnMoveReviewed = std::function<void(const MoveReview&)>;

struct GameReview {
    std::vector<MoveReview> moves;  // in the order of the game; complete only when not stopped
    bool stopped = false;           // stop returned true before every move was reviewed
};

// Reviews the game of columns (1..7, a legal game as ReadReviewGame accepts it) with the
// prover's threads and table; book: the eight-piece database the proofs end at (nullptr:
// whatever the prover has). stop is asked every few milliseconds while proofs run and
// between positions; once it returns true the review ends within a few milliseconds,
// with the moves reviewed so far.
GameReview ReviewGame(const std::vector<int>& columns, Prover& prover, const BookData* book,
                      const ReviewOptions& options, const OnMoveReviewed& onMove,
                      const Prover::Poll& stop);

}  // namespace trevalk
