// app_measure: measurements of the window that are reported, not asserted.
//   start-up     process start to the end of the first showing of the window
//   cancel       from the cancel click to the arrival of the computer move's result in
//                the window, during a deep search on the worker (no time limit, book off)
//   move now     the same from the move-now click to the result
//   (the search speed with the worker's per-node check: scripts/bench-compare.sh)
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
    std::printf(
        "start-up: %.1f ms from process start to the shown window (%.1f ms of it in main)\n",
        processMs + shownMs, shownMs);

    // Cancel and move now during a deep search: an opening position, book off, no time
    // limit. The latency runs from the click to the result's arrival in the window.
    form->Item("miBook")->trigger();
    form->findChild<QCheckBox*>("chkNoTime")->setChecked(true);
    const auto waitIdle = [&form] {
        while (form->ComputerThinking())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
    };
    for (const bool moveNow : {false, true}) {
        const char* what = moveNow ? "move now" : "cancel";
        form->Item("miSpSp")->trigger();
        std::vector<double> latencies;
        const int runs = 5;
        for (int run = 0; run < runs; ++run) {
            form->btnNewClick();
            for (const char m : std::string("4453")) form->btnNumbersClick(m - '1');
            form->Item("miSpRe")->trigger();
            form->btnNumbersClick(0);  // the person's move; the computer searches
            const auto searchStart = Clock::now();
            while (Ms(Clock::now() - searchStart) < 1000 + 300 * run)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            const auto clickAt = Clock::now();
            moveNow ? form->btnForceMoveClick() : form->btnCancelClick();
            waitIdle();
            const double latency = Ms(Clock::now() - clickAt);
            std::printf("%s: %.2f ms from the click to the result (search of %.1f s)\n", what,
                        latency, Ms(clickAt - searchStart) / 1000);
            latencies.push_back(latency);
            form->Item("miSpSp")->trigger();
        }
        std::sort(latencies.begin(), latencies.end());
        std::printf("%s: median %.2f ms, worst %.2f ms over %d searches\n", what,
                    latencies[latencies.size() / 2], latencies.back(), runs);
    }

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
        waitIdle();
        QCoreApplication::processEvents();
        form->grab().save(QString::fromLocal8Bit(argv[2]));
        std::printf("saved %s\n", argv[2]);
    }
    return 0;
}
