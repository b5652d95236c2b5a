#include "review.h"

#include <chrono>
#include <cstdio>
#include <string_view>
#include <vector>

namespace trevalk {

int RunReview(std::istream& input, Prover& prover, const BookData& book, const IniFile& languages,
              const ReviewOptions& options, bool timings) {
    std::string line;
    while (std::getline(input, line)) {
        std::string_view text = line;
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        const std::string moves(text.substr(0, text.find_first_of(" \t")));
        if (moves.empty()) continue;
        std::vector<int> columns;
        const MoveStringProblem problem = ReadReviewGame(moves, columns);
        if (problem != MoveStringProblem::None) {
            std::printf("%s invalid\n", moves.c_str());
            std::fflush(stdout);
            const char* key = MoveStringProblemKey(problem);
            std::fprintf(stderr, "trevalk-cli: %s: %s\n", moves.c_str(),
                         languages.ReadString("English", key, key).c_str());
            continue;
        }
        const auto start = std::chrono::steady_clock::now();
        const GameReview review = ReviewGame(columns, prover, &book, options, nullptr, nullptr);
        const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(
            std::chrono::steady_clock::now() - start);
        for (const MoveReview& move : review.moves) {
            const char* mark = MoveMarkText(move.mark);
            std::printf("%s %d %d %s %s %s\n", moves.c_str(), move.number, move.column,
                        move.before.Text().c_str(), move.after.Text().c_str(),
                        *mark != '\0' ? mark : "-");
        }
        std::fflush(stdout);
        if (timings)
            std::fprintf(stderr, "time %s %lld\n", moves.c_str(),
                         static_cast<long long>(ms.count()));
    }
    return 0;
}

}  // namespace trevalk
