// The engine's pseudo-random generator: evaluation noise, database noise, the book
// choice and random openings all draw from it. It is never seeded, so every engine starts
// from the same state; Reset() returns to that state (for tests and the bench, whose node
// counts must not depend on earlier draws).
#pragma once

#include <cstdint>

namespace trevalk {

class RandomGenerator {
  public:
    // A non-negative pseudo-random integer below 2^31.
    int32_t Next() {
        // 64-bit linear congruential step; the upper bits are the well-mixed ones.
        state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<int32_t>(state_ >> 33);
    }
    void Reset() { state_ = kStartState; }
    // Continues from a state of the caller's choosing (a level's reproducible noise).
    void Seed(uint64_t seed) { state_ = seed; }

  private:
    static constexpr uint64_t kStartState = 0x853C49E6748FEA9BULL;
    uint64_t state_ = kStartState;
};

}  // namespace trevalk
