// app_measure: measurements of the window that are reported, not asserted.
//   start-up     process start to the end of the first showing of the window
//   cancel       from the cancel click to the return of the computer's move, during a
//                deep search (no time limit, book off)
//   speed        nodes per second of the bench positions searched with the window's event
//                pump installed, against the same searches without a pump (as
//                trevalk-bench runs them)
// Usage: app_measure [--grab FILE]   (--grab also saves a picture of the window with a
//                                      game in progress)
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "board.h"
#include "hashtable.h"
#include "mainform.h"
#include "messagetable.h"
#include "random.h"
#include "search.h"
#include "state.h"
#include "widgets.h"
#include "windowseam.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Milliseconds since this process started, from /proc.
double MsSinceProcessStart() {
    std::ifstream statFile("/proc/self/stat");
    std::string stat((std::istreambuf_iterator<char>(statFile)), std::istreambuf_iterator<char>());
    std::istringstream fields(stat.substr(stat.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    double uptime = 0;
    std::ifstream("/proc/uptime") >> uptime;
    return uptime * 1000.0 - startTicks * 1000.0 / sysconf(_SC_CLK_TCK);
}

class QuietSeam : public trevalk::QtWindowSeam {
public:
    void ShowMessage(QWidget*, const QString&, const QString& text, Buttons) override {
        std::printf("message: %s\n", qPrintable(text));
    }
};

struct BenchPosition {
    const char* moves;
    uint32_t horizon;
};
constexpr BenchPosition kPositions[] = {
    {"", 14},         {"4453", 14},         {"3435257", 14},          {"32164625", 15},
    {"1155422444", 16}, {"256613535637", 16}, {"57637214131741", 16}, {"6673377312746732", 18},
    {"233237242265727", 18}, {"42333723621421751517", 20},
};

// Nodes and seconds of the bench positions, with whatever event pump is installed.
std::pair<uint64_t, double> SearchBenchPositions() {
    using namespace trevalk;
    uint64_t nodes = 0;
    double seconds = 0;
    for (const BenchPosition& bp : kPositions) {
        SetupPosition(bp.moves);
        ResetRandom();
        ClearHashTable(false);
        InitSearchTables();
        ClearPv();
        const size_t length = std::strlen(bp.moves);
        search.ply = 0;
        search.horizon = bp.horizon;
        search.iterationDepth = bp.horizon;
        search.nodeCount = 0;
        search.maxPly = 0;
        flags.abortSearch = false;
        const auto start = Clock::now();
        Search(pos.yellowToMove ? kYellow : kRed, -1000, 1000,
               length > 0 ? bp.moves[length - 1] - '0' : 4);
        seconds += std::chrono::duration<double>(Clock::now() - start).count();
        nodes += search.nodeCount;
    }
    return {nodes, seconds};
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trevalk;
    const double processMs = MsSinceProcessStart();
    const auto mainStart = Clock::now();
    ClearMessageTexts();
    QApplication app(argc, argv);
    QApplication::setApplicationName("Trevalk");
    QuietSeam seam;
    Tmainform::Options options;
    options.seam = &seam;
    options.hashIndex = 21;
    auto form = std::make_unique<Tmainform>(options);
    form->show();
    const double shownMs = Ms(Clock::now() - mainStart);
    std::printf("start-up: %.1f ms from process start to the shown window (%.1f ms of it in main)\n",
                processMs + shownMs, shownMs);

    // Cancel during a deep search: an opening position, book off, no time limit.
    form->Item("miBook")->trigger();
    form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);
    form->Item("miSpSp")->trigger();
    double worst = 0, total = 0;
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        form->btnNewClick();
        for (const char m : std::string("4453")) form->btnNumbersClick(form->ColumnButton(m - '1'));
        form->Item("miSpRe")->trigger();
        Clock::time_point cancelAt;
        uint64_t nodesAtCancel = 0;
        QTimer timer;
        timer.setInterval(1);
        const auto searchStart = Clock::now();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!flags.computerThinking || Ms(Clock::now() - searchStart) < 1000 + 300 * run) return;
            timer.stop();
            nodesAtCancel = search.nodeCount;
            cancelAt = Clock::now();
            form->btnCancelClick();
        });
        timer.start();
        form->btnNumbersClick(form->ColumnButton(0));  // the person's move; the computer searches
        const double latency = Ms(Clock::now() - cancelAt);
        std::printf("cancel: %.2f ms from the click to the return (search of %.1f s, %llu nodes)\n",
                    latency, Ms(cancelAt - searchStart) / 1000,
                    static_cast<unsigned long long>(nodesAtCancel));
        worst = std::max(worst, latency);
        total += latency;
        form->Item("miSpSp")->trigger();
    }
    std::printf("cancel: mean %.2f ms, worst %.2f ms over %d searches\n", total / runs, worst, runs);

    // Speed with and without the window's pump, alternating to spread the noise.
    const auto windowPump = hooks.eventPump;
    settings.bookEnabled = false;
    uint64_t nodesWith = 0, nodesWithout = 0;
    double secondsWith = 0, secondsWithout = 0;
    for (int round = 0; round < 3; ++round) {
        hooks.eventPump = nullptr;
        auto [n0, s0] = SearchBenchPositions();
        hooks.eventPump = windowPump;
        auto [n1, s1] = SearchBenchPositions();
        nodesWithout += n0;
        secondsWithout += s0;
        nodesWith += n1;
        secondsWith += s1;
    }
    const double npsWithout = nodesWithout / secondsWithout;
    const double npsWith = nodesWith / secondsWith;
    std::printf("speed: %.0f nodes/s with the window's pump, %.0f without (%.1f %%), %llu nodes\n",
                npsWith, npsWithout, 100.0 * npsWith / npsWithout,
                static_cast<unsigned long long>(nodesWith / 3));

    if (argc == 3 && std::strcmp(argv[1], "--grab") == 0) {
        // A game in progress: a few moves, the computer's answer and its figures.
        form->Item("miBook")->trigger();
        form->findChild<QCheckBox*>("chkNoTime")->setChecked(false);
        form->timePerMove = 100;
        form->btnNewClick();
        form->Item("miSpSp")->trigger();
        for (const char m : std::string("44355")) form->btnNumbersClick(form->ColumnButton(m - '1'));
        form->Item("miSpRe")->trigger();
        form->btnNumbersClick(form->ColumnButton(2));
        QCoreApplication::processEvents();
        form->grab().save(QString::fromLocal8Bit(argv[2]));
        std::printf("saved %s\n", argv[2]);
    }
    return 0;
}
