// The program-wide pseudo-random generator: evaluation noise, database noise, the book
// choice and random openings all draw from it. The program never seeds it, so every run
// starts from the same state; ResetRandom() returns to that state (for tests and the
// bench, whose node counts must not depend on earlier draws).
#pragma once

#include <cstdint>

namespace trevalk {

// A non-negative pseudo-random integer below 2^31.
int32_t Random();
void ResetRandom();

}  // namespace trevalk
