/*
 * Chooses the column a hint recommends and the mark shown for each column, both from a rating's
 * per-column verdicts and optional exact scores. Verdicts are ranked, with 0 meaning full or
 * undecided, and that rank is the only test of whether a column counts.
 */
#include "control/rating.h"

namespace trevalk {
namespace {

// '+' ranks 3, '=' ranks 2 and '-' ranks 1; any other character ranks 0, which both functions
// skip.
int VerdictRank(char verdict) {
    switch (verdict) {
        case '+':
            return 3;
        case '=':
            return 2;
        case '-':
            return 1;
        default:
            return 0;
    }
}

}  // namespace

int32_t BestRatedColumn(const Rating& rating) {
    // Scanning from the centre outwards, with only strict improvements replacing best, keeps the
    // more central column on ties. For example, two wins at columns 2 and 4 with equal scores
    // leave 2.
    constexpr int32_t kCentreFirst[7] = {3, 2, 4, 1, 5, 0, 6};
    int32_t best = -1;
    for (const int32_t c : kCentreFirst) {
        const int rank = VerdictRank(rating.verdicts[static_cast<size_t>(c)]);
        if (rank == 0) continue;
        if (best < 0) {
            best = c;
            continue;
        }
        const int bestRank = VerdictRank(rating.verdicts[static_cast<size_t>(best)]);
        const auto& score = rating.scores[static_cast<size_t>(c)];
        const auto& bestScore = rating.scores[static_cast<size_t>(best)];
        // Scores are compared only when both exist, so without scores a column of the same rank
        // never replaces best.
        if (rank > bestRank || (rank == bestRank && score && bestScore && *score > *bestScore))
            best = c;
    }
    return best;
}

std::string ColumnMarkText(const Rating& rating, int32_t column, bool exactScores, int pieces) {
    if (column < 0 || column > 6) return "";
    const char verdict = rating.verdicts[static_cast<size_t>(column)];
    if (VerdictRank(verdict) == 0) return "";
    const auto& score = rating.scores[static_cast<size_t>(column)];
    // The exact text is used only when asked for and present; otherwise the mark is the single
    // verdict character.
    if (exactScores && score) return ExactScoreText(*score, pieces);
    return std::string(1, verdict);
}

}  // namespace trevalk
