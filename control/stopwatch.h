// The stopwatch of the computations and the game: milliseconds with a resolution of
// 10 ms, taken from the system's millisecond tick counter.
#pragma once

#include <cstdint>

namespace trevalk {

// Milliseconds since an arbitrary start, truncated to 32 bits.
uint32_t TickCount();
void StartStopwatch();
uint32_t ElapsedMs();

}  // namespace trevalk
