// Stopwatches for the computations and the game: milliseconds with a resolution of
// 10 ms, taken from the system's millisecond tick counter. Whoever times something owns
// its stopwatch and hands it on to whatever reads it.
#pragma once

#include <cstdint>

namespace trevalk {

// Milliseconds since an arbitrary start, truncated to 32 bits.
uint32_t TickCount();

class Stopwatch {
  public:
    // Starts the stopwatch at once.
    Stopwatch() { Start(); }
    void Start();
    // Milliseconds since the last start, in steps of 10.
    uint32_t ElapsedMs() const;

  private:
    uint64_t startHundredths_ = 0;
};

}  // namespace trevalk
