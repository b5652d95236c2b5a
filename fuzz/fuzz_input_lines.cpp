// Lines of standard input as trevalk-cli and trevalk-solver read them: the command line
// sets up the position (checked), the solver parses the same move string, and both must
// agree on which lines are legal unfinished positions. Positions near the end are solved.
#include <cstdlib>
#include <string>
#include <string_view>

#include "inputline.h"
#include "position_check.h"
#include "solver/solver.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static trevalk::solver::Solver solver(16);
    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = text.substr(0, end);
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);

        const trevalk::InputLine input =
            trevalk::SetUpInputLine(trevalk::fuzz::TheEngine(), trevalk::fuzz::TheGame(), line);
        trevalk::fuzz::CheckPosition();
        // Both programs end the move string at the first blank, tab or carriage return.
        const std::string_view moves = line.substr(0, line.find_first_of(" \t\r"));
        const trevalk::solver::ParseResult parsed = trevalk::solver::ParseMoves(moves);
        const bool legal = input.problem == trevalk::MoveStringProblem::None;
        if (legal != parsed.position.has_value()) std::abort();
        if (legal && trevalk::fuzz::MoveCount() >= 30) {
            trevalk::solver::LineOptions options;
            trevalk::solver::SolveLine(solver, line, options);
        }
    }
    return 0;
}
