#include "control/stopwatch.h"

#include <chrono>

namespace trevalk {
namespace {

uint32_t stopwatchStart = 0;

// The tick count as hours (8 bits), minutes, seconds and hundredths, in hundredths.
uint32_t ClockHundredths(uint32_t t) {
    const uint32_t h = (t / 3600000) % 256;
    const uint32_t m = (t % 3600000) / 60000;
    const uint32_t s = (t % 60000) / 1000;
    const uint32_t f = (t % 1000) / 10;
    return h * 360000 + m * 6000 + s * 100 + f;
}

}  // namespace

uint32_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void StartStopwatch() { stopwatchStart = ClockHundredths(TickCount()); }

uint32_t ElapsedMs() { return (ClockHundredths(TickCount()) - stopwatchStart) * 10; }

}  // namespace trevalk
