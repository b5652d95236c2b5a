#include "control/stopwatch.h"

#include <chrono>

namespace trevalk {
namespace {

// Hundredths of a second since an arbitrary start, on the monotonic clock; 64 bits, so
// that no wrap-around falls inside a timing.
uint64_t NowHundredths() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint64_t>(
               std::chrono::duration_cast<std::chrono::milliseconds>(now).count()) /
           10;
}

}  // namespace

uint32_t TickCount() {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

void Stopwatch::Start() {
    startHundredths_ = NowHundredths();
}

uint32_t Stopwatch::ElapsedMs() const {
    return static_cast<uint32_t>((NowHundredths() - startHundredths_) * 10);
}

}  // namespace trevalk
