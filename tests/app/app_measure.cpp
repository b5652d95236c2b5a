// app_measure: measurements of the window that are reported, not asserted.
//   start-up     process start to the end of the first showing of the window
//   cancel       from the cancel click to the return of the computer's move, during a
//                deep search (no time limit, book off)
//   speed        nodes per second of the bench positions searched with the window's event
//                pump installed, against the same searches without a pump (as
//                trevalk-bench runs them)
//   fall         processor time of the window's thread for drawing one falling disc: what
//                a search running meanwhile gives up at most
// Usage: app_measure [--grab FILE]   (--grab also saves a picture of the window with a
//                                      game in progress)
#include <unistd.h>

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QPixmap>
#include <QTimer>
#include <QVariantAnimation>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/boardview.h"
#include "app/mainform.h"
#include "app/widgets.h"
#include "app/windowseam.h"
#include "benchset.h"
#include "engine/board.h"
#include "engine/hashtable.h"
#include "engine/random.h"
#include "engine/search.h"
#include "engine/state.h"
#include "settings/messagetable.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double ThreadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1000.0 + t.tv_nsec / 1e6;
}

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
    bool ShowMessage(QWidget*, const QString&, const QString& text, Buttons) override {
        std::printf("message: %s\n", qPrintable(text));
        return true;
    }
};

struct SpeedRun {
    uint64_t nodes = 0;
    double seconds = 0;     // wall clock
    double cpuSeconds = 0;  // this thread's processor time: less disturbed by a busy machine
};

// Nodes and times of the bench positions, with whatever event pump is installed.
SpeedRun SearchBenchPositions(trevalk::Engine& engine) {
    using namespace trevalk;
    SpeedRun run;
    for (const BenchPosition& bp : BenchPositions()) {
        BenchRun one;
        RunBenchPosition(engine, bp, one);
        run.nodes += one.nodes;
        run.seconds += one.wallSeconds;
        run.cpuSeconds += one.cpuSeconds;
    }
    return run;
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
    trevalk::Engine& engine = form->engine();
    const double shownMs = Ms(Clock::now() - mainStart);
    std::printf(
        "start-up: %.1f ms from process start to the shown window (%.1f ms of it in main)\n",
        processMs + shownMs, shownMs);

    // Cancel during a deep search: an opening position, book off, no time limit.
    form->Item("miBook")->trigger();
    form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);
    form->Item("miSpSp")->trigger();
    double worst = 0, total = 0;
    const int runs = 5;
    for (int run = 0; run < runs; ++run) {
        form->btnNewClick();
        for (const char m : std::string("4453")) form->btnNumbersClick(m - '1');
        form->Item("miSpRe")->trigger();
        Clock::time_point cancelAt;
        uint64_t nodesAtCancel = 0;
        QTimer timer;
        timer.setInterval(1);
        const auto searchStart = Clock::now();
        QObject::connect(&timer, &QTimer::timeout, [&] {
            if (!form->ComputerThinking() || Ms(Clock::now() - searchStart) < 1000 + 300 * run)
                return;
            timer.stop();
            nodesAtCancel = engine.search.nodeCount;
            cancelAt = Clock::now();
            form->btnCancelClick();
        });
        timer.start();
        form->btnNumbersClick(0);  // the person's move; the computer searches
        const double latency = Ms(Clock::now() - cancelAt);
        std::printf("cancel: %.2f ms from the click to the return (search of %.1f s, %llu nodes)\n",
                    latency, Ms(cancelAt - searchStart) / 1000,
                    static_cast<unsigned long long>(nodesAtCancel));
        worst = std::max(worst, latency);
        total += latency;
        form->Item("miSpSp")->trigger();
    }
    std::printf("cancel: mean %.2f ms, worst %.2f ms over %d searches\n", total / runs, worst,
                runs);

    // Speed with and without the window's pump, alternating to spread the noise.
    form->miHashClick(form->Item("miHash20"));
    const auto windowPump = engine.hooks.eventPump;
    engine.settings.bookEnabled = false;
    SpeedRun with, without;
    for (int round = 0; round < 3; ++round) {
        engine.hooks.eventPump = nullptr;
        const SpeedRun a = SearchBenchPositions(engine);
        engine.hooks.eventPump = windowPump;
        const SpeedRun b = SearchBenchPositions(engine);
        without.nodes += a.nodes;
        without.seconds += a.seconds;
        without.cpuSeconds += a.cpuSeconds;
        with.nodes += b.nodes;
        with.seconds += b.seconds;
        with.cpuSeconds += b.cpuSeconds;
    }
    std::printf("speed: TOTAL NODES %llu per run (the bench's signature with a 2^20 table)\n",
                static_cast<unsigned long long>(with.nodes / 3));
    std::printf("speed: with the window's pump %.0f nodes/s (%.0f per processor second)\n",
                with.nodes / with.seconds, with.nodes / with.cpuSeconds);
    std::printf("speed: without a pump         %.0f nodes/s (%.0f per processor second)\n",
                without.nodes / without.seconds, without.nodes / without.cpuSeconds);
    std::printf("speed: with / without = %.1f %% (%.1f %% per processor second)\n",
                100.0 * (with.nodes / with.seconds) / (without.nodes / without.seconds),
                100.0 * (with.nodes / with.cpuSeconds) / (without.nodes / without.cpuSeconds));

    // Falling discs: the discs of a two-persons game dropped with the falls on and off in
    // turns, the thread's processor time counted from the click to the end of the fall.
    {
        form->Item("miSpSp")->trigger();
        form->btnNewClick();
        BoardView* board = form->Board();
        int frames = 0;
        QObject::connect(board->findChild<QVariantAnimation*>(), &QVariantAnimation::valueChanged,
                         [&frames] { ++frames; });
        std::vector<double> cpu[2];                     // [0] falls off, [1] on
        const std::string game = "444444333333555555";  // bottom to top
        for (size_t i = 0; i < game.size(); ++i) {
            const bool on = i % 2 == 0;
            board->SetFallingDiscs(on);
            const double before = ThreadCpuMs();
            form->btnNumbersClick(game[i] - '1');
            while (board->Falling()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            QCoreApplication::processEvents();  // the cell's own repaint, in both cases
            cpu[on].push_back(ThreadCpuMs() - before);
        }
        for (auto& times : cpu) std::sort(times.begin(), times.end());
        const double off = cpu[0][cpu[0].size() / 2];
        const double on = cpu[1][cpu[1].size() / 2];
        std::printf(
            "fall: median %.2f ms of processor time per move with the fall "
            "(%.1f frames), %.2f ms without: %.2f ms per fall (%zu moves each)\n",
            on, static_cast<double>(frames) / static_cast<double>(cpu[1].size()), off, on - off,
            cpu[1].size());
    }

    if (argc == 3 && std::strcmp(argv[1], "--grab") == 0) {
        // A game in progress: a few moves, the computer's answer and its figures.
        form->Item("miBook")->trigger();
        form->findChild<QCheckBox*>("chkNoTime")->setChecked(false);
        form->timePerMoveMs = 1000;
        form->btnNewClick();
        form->Item("miSpSp")->trigger();
        for (const char m : std::string("44355")) form->btnNumbersClick(m - '1');
        form->Item("miSpRe")->trigger();
        form->btnNumbersClick(2);
        QCoreApplication::processEvents();
        form->grab().save(QString::fromLocal8Bit(argv[2]));
        std::printf("saved %s\n", argv[2]);
    }
    return 0;
}
