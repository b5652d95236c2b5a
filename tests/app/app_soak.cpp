// app_soak: the window's computer-against-computer mode, game after game, for a given
// time; prints the memory in use after the first game and at the end. Meant for a
// sanitizer build (scripts/soak.sh), where the heap figure comes from the allocator.
// Usage: app_soak SECONDS [HUNDREDTHS_PER_MOVE]
#include <QApplication>
#include <QTimer>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/mainform.h"
#include "app/windowseam.h"
#include "control/game.h"
#include "engine/state.h"
#include "settings/messagetable.h"

// The sanitizers' allocator tells the bytes in use; without a sanitizer it is missing.
extern "C" size_t __sanitizer_get_current_allocated_bytes() __attribute__((weak));

namespace {

class QuietSeam : public trevalk::QtWindowSeam {
  public:
    bool ShowMessage(QWidget*, const QString&, const QString& text, Buttons) override {
        std::printf("message: %s\n", qPrintable(text));
        ++messages;
        return true;
    }
    int messages = 0;
};

// Resident memory of this process in kB, from /proc.
long ResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word)
        if (word == "VmRSS:") {
            long kb = 0;
            status >> kb;
            return kb;
        }
    return -1;
}

// Bytes the program holds on the heap; -1 when the allocator does not tell.
long long HeapBytes() {
    if (__sanitizer_get_current_allocated_bytes == nullptr) return -1;
    return static_cast<long long>(__sanitizer_get_current_allocated_bytes());
}

void Report(const char* when, int games) {
    std::printf("%s: games %d, heap in use %lld bytes, resident %ld kB\n", when, games, HeapBytes(),
                ResidentKb());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    using namespace trevalk;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 0;
    const int hundredths = argc > 2 ? std::atoi(argv[2]) : 2;
    if (seconds <= 0 || hundredths <= 0) {
        std::fprintf(stderr, "usage: app_soak SECONDS [HUNDREDTHS_PER_MOVE]\n");
        return 2;
    }
    ClearMessageTexts();
    QApplication app(argc, argv);
    QuietSeam seam;
    Tmainform::Options options;
    options.seam = &seam;
    options.hashIndex = 20;
    auto form = std::make_unique<Tmainform>(options);
    form->show();
    form->timePerMoveMs = static_cast<uint64_t>(hundredths) * 10;

    // Counts the games as the loop starts new ones (the move count falls back), reports
    // after the first and ends the mode when the time is up.
    int games = 0;
    uint16_t lastMoves = 0;
    const auto start = std::chrono::steady_clock::now();
    QTimer watch;
    watch.setInterval(5);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        const uint16_t moves = form->GamePosition().moveCount;
        if (moves < lastMoves) {
            ++games;
            if (games == 1) Report("start", games);
        }
        lastMoves = moves;
        if (std::chrono::steady_clock::now() - start >= std::chrono::seconds(seconds)) {
            watch.stop();
            form->Item("miSpSp")->trigger();  // ends the loop once the move returns
        }
    });
    watch.start();
    form->Item("miReRe")->trigger();  // returns when the loop has ended
    Report("end", games);
    std::printf("messages shown: %d\n", seam.messages);
    return games > 1 ? 0 : 1;
}
