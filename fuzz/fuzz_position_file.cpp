// Loading a position file (".4gp") the way the window does, then clicks, take-backs,
// reloads and saves followed by loads, with the position checked after every step.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "control/positionfile.h"
#include "position_check.h"

using namespace trevalk::fuzz;

namespace {

bool Load(const std::string& bytes) {
    NewGame();
    return trevalk::ReplayPositionFile(TheEngine().pos, TheGame(), bytes,
                                       [](int32_t c, int32_t r) { PlayRecorded(c, r); });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    const std::string file = input.ConsumeRandomLengthString(64);
    Load(file);
    CheckPosition();
    while (input.remaining_bytes() > 0) {
        const uint8_t step = input.ConsumeIntegral<uint8_t>();
        if (step < 7 * 32) {
            Click(step % 7);
        } else if (step < 236) {
            TakeBack();
        } else if (step < 246) {
            Load(file);
        } else {
            // What is saved loads back to the same game.
            const std::string saved = trevalk::PositionFileBytes(TheEngine().pos, TheGame());
            const int moves = MoveCount();
            if (!Load(saved) || MoveCount() != moves ||
                trevalk::PositionFileBytes(TheEngine().pos, TheGame()) != saved)
                std::abort();
        }
        CheckPosition();
    }
    return 0;
}
