#include "random.h"

namespace trevalk {
namespace {
constexpr uint64_t kStartState = 0x853C49E6748FEA9BULL;
uint64_t randomState = kStartState;
}  // namespace

int32_t Random() {
    // 64-bit linear congruential step; the upper bits are the well-mixed ones.
    randomState = randomState * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<int32_t>(randomState >> 33);
}

void ResetRandom() { randomState = kStartState; }

}  // namespace trevalk
