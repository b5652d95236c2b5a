// trevalk-cli: the computer move and the analysis without the window, for scripts,
// benchmarks and people who analyse positions on the command line.
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>

#include "control/analysis.h"
#include "control/bookfiles.h"
#include "control/computermove.h"
#include "control/datafiles.h"
#include "control/filelocations.h"
#include "control/game.h"
#include "control/levels.h"
#include "control/plainui.h"
#include "control/session.h"
#include "engine/board.h"
#include "engine/hashtable.h"
#include "inputline.h"
#include "match.h"
#include "review.h"
#include "settings/inifile.h"
#include "settings/langfile.h"

namespace {

using namespace trevalk;

// The usage text is printed on standard output with status 0 for --help, and on standard error
// after the message with status 2 when the arguments are rejected. It is a raw string, so its line
// breaks print as written.
constexpr const char* kUsage = R"(usage: trevalk-cli COMMAND [OPTIONS] < positions

Reads positions from standard input, one a line, as move strings: the columns played
from the empty board, digits 1 to 7, yellow first (the rest of a line after a blank is
ignored; an empty line is the empty board, shown as -). Prints one line per position.

Commands:
  rate            MOVES VVVVVVV: the verdict of every column 1..7 for the side to move:
                  + won, - lost, = drawn, % full, ? not decided
  rate --exact    MOVES S1 .. S7: the exact score of every column, as trevalk-solver
                  --all prints it (positive: won, 22 minus the winner's pieces at its
                  four; 0 drawn; negative: lost; -1000 full)
  solve --win     MOVES win C (C a winning column) or MOVES none
  solve --loss    MOVES loss or MOVES none
  move            MOVES C VALUE DEPTH NODES MS: the column the computer plays, its
                  value, the depth reached, the nodes searched and the milliseconds
  playout         MOVES RESULT GAME: the computer plays the side to move against the
                  opponent of --opponent (default the perfect one) to the end; RESULT is
                  won, drawn or lost for the computer, GAME the moves of the whole game
  match           plays --games N games from the empty board against the opponent of
                  --opponent, the computer with the colour of --computer yellow|red
                  (with --colours alternate: in the odd games; the even games swap);
                  prints GAME i RESULT MOVES per game, RESULT for the computer, and
                  WON w DRAWN d LOST l. Reads no positions
  review          reads games, whole or unfinished, and prints a line per move:
                  MOVES N COLUMN BEFORE AFTER MARK: the move's number (1 for the
                  first) and column, the best score of the position before it and
                  the score of the move played, both for the side that played it as
                  rate --exact gives them (+ or - where only the result is known: in
                  positions of fewer than 12 pieces), and MARK: ?? the move changed
                  the result, ? it kept it but wins later or loses sooner than the
                  best move, ! the only move that kept it, - none
  levels          the strength levels, one a line: N NAME full, or N NAME DEPTH MARGIN
                  (the search depth and the margin below the best score within which a
                  move is picked at random). Reads no positions

Options:
  --book on|off         opening book and eight-piece database (default on)
  --hash EXPONENT       transposition table of 2^EXPONENT entries, 16..26 (default 21;
                        16 for rate and solve, whose engine passes look a few moves
                        ahead before the proofs take over)
  --selectivity N       plies of single-reply extensions beyond the depth, 0..8 (default 0)
  --time SECONDS        time per move (default 10; 0 means no limit)
  --games N             match: number of games (default 10)
  --computer COLOUR     match: yellow (default) or red
  --colours MODE        match: fixed (default) or alternate (the colours change sides
                        game by game)
  --level N             move, playout and match: the computer's strength, 1 (beginner)
                        to 6 (default: full strength with book, database, root proofs
                        and the time per move); levels 1 to 5 search to a fixed depth
                        without book and database and pick at random among near-best
                        moves, ignoring the time
  --opponent WHO        playout and match: perfect (default: the reference solver,
                        picking at random among its moves of best exact score, in the
                        first eight moves among those of best win/draw/loss value taken
                        from the eight-piece database), blocker (an immediate win, else
                        a block of the computer's immediate win, else a random legal
                        column), centre (the same, but the free column nearest the
                        centre instead of a random one), engine (a second engine at the
                        computer's level) or level:N (a second engine at level N)
  --seed N              move, playout and match: the random choices of the opponent
                        and of the levels (default 1)
  --threads N           rate, solve and the root proofs: proof threads, 0 for one
                        per core (default 0)
  --no-proof            move, playout and match: the search alone, without the root
                        proofs (by default the exact solver first tries to prove every
                        move within a small share of the time; when it decides the
                        position the search only chooses among the moves of the best
                        result)
  --log-times           move, playout and match: a line "TIME MOVES MS ALLOWANCE
                        PROOF_MS PROVEN" on standard error per computer move (the time
                        used, the allowance in ms, 0 without a limit, the time of the
                        root proofs, 1 when they decided the position); review: a line
                        "time MOVES MS" per game
  --stats               rate and solve: at the end, a line "stats: LINES lines, N
                        positions searched by the proofs" on standard error (the
                        count trevalk-solver --stats gives for its own search)
  --help                this text
  --version             the version of the program

The book files book.sbk and book.4bk are read from the folder of the program, or from
../share/trevalk beside it when the program is installed. A line
that is not a legal unfinished position prints MOVES invalid and a message on standard
error (its text from the English section of lang.cfg); the run goes on.
)";

// Holds the parsed command line. The settings that a match, a playout and the move command share
// live in match, which also carries the move limits. winMode starts true, so solve with neither
// --win nor --loss looks for a win. A hashExponent of 0 is replaced in main by a default that
// depends on the command.
struct Options {
    std::string command;
    MatchOptions match;
    bool winMode = true;
    bool exact = false;
    bool rootProofs = true;
    bool stats = false;
    int threads = 0;
    bool book = true;
    int hashExponent = 0;  // 0: the command's default
    int selectivity = 0;
    double seconds = 10;
};

// strtol reads base 10 and skips leading blanks. The text is rejected when it is empty, when
// anything follows the digits, or when the value lies outside low..high. For example, "21x" fails
// because end points at the x. An overflow clamps to the long range and then fails the bound.
// value is written only on success.
bool ParseInt(const std::string& text, int low, int high, int& value) {
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || *end != '\0' || v < low || v > high) return false;
    value = static_cast<int>(v);
    return true;
}

// Walks argv once, so options may come in any order. The first word without a dash is the command,
// and a second one is an unknown argument. Parsing returns false at the first problem, with its
// message in error. --help and --version return at once, so nothing after them is checked.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
    // --opponent engine means the opponent plays at the computer's level. The level is copied
    // after the loop, so a --level given after --opponent still counts.
    bool engineAtOwnLevel = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Consumes the next argument as this option's value. When there is none, it records the
        // missing-value message and returns an empty string, which each option's own check then
        // rejects with its own message.
        const auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return {};
            }
            return argv[++i];
        };
        if (arg == "--help" || arg == "-h") {
            options.command = "help";
            return true;
        } else if (arg == "--version") {
            options.command = "version";
            return true;
        } else if (arg == "--book") {
            const std::string v = value();
            if (v != "on" && v != "off") {
                error = "--book takes on or off";
                return false;
            }
            options.book = v == "on";
        } else if (arg == "--hash") {
            // The range comes from the hash table's limits; the same constants give the defaults
            // in main.
            if (!ParseInt(value(), kMinHashIndex, kMaxHashIndex, options.hashExponent)) {
                error = "--hash takes an exponent from 16 to 26";
                return false;
            }
        } else if (arg == "--selectivity") {
            if (!ParseInt(value(), 0, 8, options.selectivity)) {
                error = "--selectivity takes 0 to 8";
                return false;
            }
        } else if (arg == "--time") {
            const std::string v = value();
            char* end = nullptr;
            // !(seconds >= 0) also rejects NaN, because every comparison with NaN is false. The
            // upper bound keeps seconds * 1000 + 0.5 in main within uint64_t.
            options.seconds = std::strtod(v.c_str(), &end);
            if (v.empty() || *end != '\0' || !(options.seconds >= 0) ||
                options.seconds > 40000000) {
                error = "--time takes a number of seconds (0: no limit)";
                return false;
            }
        } else if (arg == "--games") {
            if (!ParseInt(value(), 1, 1000000, options.match.games)) {
                error = "--games takes a positive number";
                return false;
            }
        } else if (arg == "--computer") {
            const std::string v = value();
            if (v != "yellow" && v != "red") {
                error = "--computer takes yellow or red";
                return false;
            }
            options.match.computerYellow = v == "yellow";
        } else if (arg == "--colours") {
            const std::string v = value();
            if (v != "fixed" && v != "alternate") {
                error = "--colours takes fixed or alternate";
                return false;
            }
            options.match.alternateColours = v == "alternate";
        } else if (arg == "--level") {
            if (!ParseInt(value(), 1, kLevelCount, options.match.limits.level)) {
                error = "--level takes 1 to " + std::to_string(kLevelCount);
                return false;
            }
        } else if (arg == "--opponent") {
            const std::string v = value();
            // The kind is set to Engine first, so both engine and level:N end as Engine, and the
            // named kinds overwrite it. rfind with position 0 tests the prefix; for example,
            // "level:3" sets opponentLevel 3, and "level:" alone fails on its empty rest.
            options.match.opponent = OpponentKind::Engine;
            if (v == "perfect") {
                options.match.opponent = OpponentKind::Perfect;
            } else if (v == "blocker") {
                options.match.opponent = OpponentKind::Blocker;
            } else if (v == "centre") {
                options.match.opponent = OpponentKind::CentreBlocker;
            } else if (v == "engine") {
                engineAtOwnLevel = true;
            } else if (v.rfind("level:", 0) != 0 ||
                       !ParseInt(v.substr(6), 1, kLevelCount, options.match.opponentLevel)) {
                error = "--opponent takes perfect, blocker, centre, engine or level:1 to level:" +
                        std::to_string(kLevelCount);
                return false;
            }
        } else if (arg == "--seed") {
            int seed = 0;
            // The range stops at the largest int, so the seed is never negative and the cast to
            // uint32_t keeps its value.
            if (!ParseInt(value(), 0, 2147483647, seed)) {
                error = "--seed takes a non-negative number";
                return false;
            }
            options.match.seed = static_cast<uint32_t>(seed);
        } else if (arg == "--threads") {
            if (!ParseInt(value(), 0, 256, options.threads)) {
                error = "--threads takes 0 (one per core) to 256";
                return false;
            }
        } else if (arg == "--no-proof") {
            options.rootProofs = false;
        } else if (arg == "--stats") {
            options.stats = true;
        } else if (arg == "--log-times") {
            options.match.logMoveTimes = true;
        } else if (arg == "--exact") {
            options.exact = true;
        } else if (arg == "--win" || arg == "--loss") {
            // Of --win and --loss, the last one given decides.
            options.winMode = arg == "--win";
        } else if (options.command.empty() && arg[0] != '-') {
            options.command = arg;
        } else {
            error = "unknown argument " + arg;
            return false;
        }
        // Stops the loop when value() recorded an error that the branch did not already return on.
        if (!error.empty()) return false;
    }
    // Applied only now, once --level is known whatever its position.
    if (engineAtOwnLevel) options.match.opponentLevel = options.match.limits.level;
    // Only these seven commands pass. help and version count only as --help and --version, so a
    // bare word help is an unknown command.
    if (options.command != "rate" && options.command != "solve" && options.command != "move" &&
        options.command != "playout" && options.command != "match" && options.command != "levels" &&
        options.command != "review") {
        error = options.command.empty() ? "no command given" : "unknown command " + options.command;
        return false;
    }
    return true;
}

// The book files: beside the program, or in the installed share folder.
std::string DataFolder() {
    return ProgramFileLocations().dataFolder.string();
}

// Standard output was written in full (a full disk or a closed pipe make it fail).
bool OutputWritten() {
    // fflush comes first, so that write errors of the still-buffered output show up. ferror also
    // catches failures of earlier writes, which set the stream's error flag.
    return std::fflush(stdout) == 0 && std::ferror(stdout) == 0;
}

// The exit status after the output: 1 when it could not be written, else status.
int Finish(int status) {
    // Used for every normal exit, so a failed write turns any status into 1.
    if (OutputWritten()) return status;
    std::fprintf(stderr, "trevalk-cli: cannot write the output\n");
    return 1;
}

// The English message of a move string's problem, from the language file (its key when
// the file lacks it).
std::string ProblemText(const IniFile& languages, MoveStringProblem problem) {
    // ReadString's third argument is the default, so a lang.cfg without the key prints the key
    // itself.
    const char* key = MoveStringProblemKey(problem);
    return languages.ReadString("English", key, key);
}

}  // namespace

// Exit status: 2 for rejected arguments or a bad data file, 1 when the output cannot be written,
// else 0, or the review's own status when that is not 0.
int main(int argc, char** argv) {
    Options options;
    std::string error;
    if (!ParseArguments(argc, argv, options, error)) {
        // The usage follows the message, so a mistyped option shows the whole option list.
        std::fprintf(stderr, "trevalk-cli: %s\n\n%s", error.c_str(), kUsage);
        return 2;
    }
    if (options.command == "help") {
        std::fputs(kUsage, stdout);
        return Finish(0);
    }
    if (options.command == "version") {
        // TREVALK_VERSION must be a string literal, because it is joined to the text at compile
        // time.
        std::puts("trevalk-cli " TREVALK_VERSION);
        return Finish(0);
    }

    // levels prints the built-in table and returns before any session, data file or hash table is
    // set up. fullStrength levels have no fixed depth or margin to show.
    if (options.command == "levels") {
        for (const LevelSpec& level : kLevels) {
            if (level.fullStrength)
                std::printf("%d %s full\n", level.number, level.nameKey);
            else
                std::printf("%d %s %u %d\n", level.number, level.nameKey, level.depth,
                            level.margin);
        }
        return Finish(0);
    }

    // The analysis uses the engine's table for a few moves only: a large one would cost
    // more to allocate and clear than the short passes ever use (about 8 ms at the start).
    if (options.hashExponent == 0)
        options.hashExponent =
            options.command == "rate" || options.command == "solve" || options.command == "review"
                ? kMinHashIndex
                : kDefaultHashIndex;

    // The game session: the same one the window drives, its computations on the worker
    // and their results taken here (the display only keeps what it is shown).
    PlainUi display;
    // Proof threads come from --threads, where 0 means one per core.
    Session session(display, {}, options.threads);
    session.SetBook(options.book);
    session.SetSelectivity(options.selectivity);
    // Every data file is checked against the manifest of the shipped files: a bad one is
    // named on standard error and left out (the answers stay right, some come slower),
    // and the program ends with status 2.
    DataFileReport dataReport = session.LoadData(DataFolder());
    // The table is allocated only here, after the command's default exponent has been settled
    // above.
    session.SetUpTable(options.hashExponent);
    Engine& engine = session.EngineForTools();
    GameRecord& game = session.RecordForTools();
    // The perfect opponent gets the database path only when book.4bk checks out good. With an
    // empty path it plays on exact scores alone, without a message.
    options.match.databasePath = ReadDataFile(DataFolder(), "book.4bk").state == DataFileState::Good
                                     ? DataFolder() + "/book.4bk"
                                     : std::string{};
    options.match.dataFolder = DataFolder();
    // An engine opponent allocates its own table of this same size.
    options.match.hashExponent = options.hashExponent;
    IniFile languages;
    DataFile languageCheck;
    languageCheck.name = "lang.cfg";
    // lang.cfg is checked like the book files and added to the same report. A bad one is therefore
    // listed with them and also sets status 2.
    languageCheck.state = LoadLanguageFile(DataFolder(), languages);
    dataReport.Add(languageCheck);
    for (const DataFile& bad : dataReport.bad)
        std::fprintf(stderr, "trevalk-cli: %s %s; %s\n", bad.name.c_str(),
                     std::string(DataFileStateText(bad.state)).c_str(),
                     std::string(DataFileLeftOutText(bad.name)).c_str());
    // A bad data file makes the final status 2 even though the command still runs.
    const int status = dataReport.Empty() ? 0 : 2;
    // review reads its own games from standard input and returns before the time limits, root
    // proofs and match are set up. A nonzero review status wins over the data status.
    if (options.command == "review") {
        const int reviewStatus = RunReview(std::cin, session.ProverForTools(), engine.bookData,
                                           languages, ReviewOptions{}, options.match.logMoveTimes);
        return Finish(reviewStatus != 0 ? reviewStatus : status);
    }
    // Only an exact 0 means no limit; other values round to whole milliseconds. For example, 2.5 s
    // gives 2500 and 0.0016 s gives 2.
    options.match.limits.noLimit = options.seconds == 0;
    options.match.limits.timePerMoveMs = static_cast<uint64_t>(options.seconds * 1000 + 0.5);

    // Root proofs only matter where the computer chooses moves. rate and solve prove positions
    // through the session's own calls.
    const bool rootProofs =
        options.rootProofs &&
        (options.command == "move" || options.command == "playout" || options.command == "match");
    // The first computer move's time goes to the move, not to the table.
    if (rootProofs) session.PrepareProofs();

    // A match or playout drives the engine itself, move by move against its opponent, with
    // the session's prover for the root proofs; its opponent and level choices are its own.
    std::optional<PlainUi> matchUi;
    // The match works on the session's engine and game record through references, so a playout
    // line first set up by SetUpInputLine is played on from that position.
    std::optional<Match> match;
    if (options.command == "match" || options.command == "playout") {
        matchUi.emplace(engine);
        match.emplace(engine, game, *matchUi, rootProofs ? &session.ProverForTools() : nullptr,
                      options.match);
    }
    // match plays from the empty board and reads no standard input.
    if (options.command == "match") {
        match->Play();
        return Finish(status);
    }
    // Seeds the random choices of levels 1 to 5 for the move command. The match seeds its own
    // generator from the same seed in its constructor.
    session.SeedLevels(options.match.seed);
    MoveLimits moveLimits = options.match.limits;
    session.SetRootProofs(rootProofs);

    std::string line;
    uint64_t lineCount = 0;
    // Each line is handled on its own: the position is set up fresh from the line, whatever
    // earlier lines played.
    while (std::getline(std::cin, line)) {
        ++lineCount;
        // SetUpInputLine changes the engine and game record directly. Resync must follow so that
        // the session's computations see the new position.
        const InputLine input = SetUpInputLine(engine, game, line);
        session.Resync();
        const std::string& shown = input.shown;
        // The invalid line goes to standard output first, then its reason to standard error. The
        // run continues with the next line unless the output failed.
        if (input.problem != MoveStringProblem::None) {
            std::printf("%s invalid\n", shown.c_str());
            if (!OutputWritten()) return Finish(status);
            std::fprintf(stderr, "trevalk-cli: %s: %s\n", shown.c_str(),
                         ProblemText(languages, input.problem).c_str());
            continue;
        }
        if (options.command == "rate") {
            Rating rating;
            // The callback runs when the computation finishes. WaitIdle must return before rating
            // is read, since it is assigned by reference inside the callback.
            session.RateColumns(options.exact, [&](const Rating& r) { rating = r; });
            session.WaitIdle();
            if (options.exact) {
                std::string scores;
                // An empty score, a column not decided, prints as ?.
                for (const std::optional<int>& score : rating.scores) {
                    scores += ' ';
                    scores += score ? std::to_string(*score) : std::string("?");
                }
                std::printf("%s%s\n", shown.c_str(), scores.c_str());
            } else {
                // The precision prints at most seven characters of verdicts, one per column, so no
                // terminator is needed after them.
                std::printf("%s %.7s\n", shown.c_str(), rating.verdicts.data());
            }
        } else if (options.command == "solve") {
            WinOrLossResult result;
            session.LookForWinOrLoss(options.winMode,
                                     [&](const WinOrLossResult& r) { result = r; });
            session.WaitIdle();
            // Without a find, the output is none in both modes. The column is printed as the
            // result gives it.
            if (!result.found)
                std::printf("%s none\n", shown.c_str());
            else if (options.winMode)
                std::printf("%s win %d\n", shown.c_str(), result.column);
            else
                std::printf("%s loss\n", shown.c_str());
        } else if (options.command == "playout") {
            // The computer takes the side to move of the line's position, and the opponent plays
            // the other side.
            std::string gameMoves;
            const int result = match->PlayOut(gameMoves);
            std::printf("%s %s %s\n", shown.c_str(),
                        result > 0   ? "won"
                        : result < 0 ? "lost"
                                     : "drawn",
                        gameMoves.c_str());
        } else {
            // The table is cleared before each line's search.
            session.ClearTable(false);
            // Taken before the move is played, so the time log names the position the move was
            // chosen in.
            const std::string before = MoveString(session.GamePosition(), session.Game());
            ComputerMoveResult result;
            session.ComputerMove(moveLimits, [&](const ComputerMoveResult& r) { result = r; });
            session.WaitIdle();
            // The session's PlayColumn takes the column less one, while result.column is printed
            // as 1 to 7.
            if (result.played) session.PlayColumn(result.column - 1);
            if (options.match.logMoveTimes && result.played)
                LogMoveTime(before, result, moveLimits);
            // The casts make the arguments match %llu whatever width uint64_t has on the platform.
            std::printf("%s %d %d %u %llu %u\n", shown.c_str(), result.column, result.value,
                        result.depth, static_cast<unsigned long long>(result.nodes),
                        result.milliseconds);
        }
        // Checked after every line, so a closed pipe ends the run at once instead of computing the
        // remaining positions.
        if (!OutputWritten()) return Finish(status);
    }
    // The node count covers the proofs of all lines together, and only rate and solve report it.
    if (options.stats && (options.command == "rate" || options.command == "solve"))
        std::fprintf(stderr, "stats: %llu lines, %llu positions searched by the proofs\n",
                     static_cast<unsigned long long>(lineCount),
                     static_cast<unsigned long long>(session.Proofs().NodeCount()));
    return Finish(status);
}
