// The time entry driven by typing, leaving fields, the up-down control and its release;
// after every step the fields hold what an edit can show and the time is at least the
// minimum.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdlib>
#include <string>

#include "settings/timeentry.h"

using namespace trevalk;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    TimeEntry time;
    while (input.remaining_bytes() > 0) {
        const auto field = static_cast<TimeEntry::Field>(input.ConsumeIntegralInRange(0, 2));
        switch (input.ConsumeIntegralInRange(0, 5)) {
            case 0:
                time.SetText(field, input.ConsumeRandomLengthString(6));
                break;
            case 1:
                time.Exit(field);
                break;
            case 2:
                time.SetSpin(field);
                break;
            case 3:
                time.Step(1);
                break;
            case 4:
                time.Step(-1);
                break;
            default:
                time.SpinReleased();
                break;
        }
        time.TakeSelection();
        if (time.TimePerMove() < 10) std::abort();
        if (time.SpinPosition() < TimeEntry::kSpinMinimum ||
            time.SpinPosition() > TimeEntry::kSpinMaximum)
            std::abort();
        for (const auto f : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second}) {
            const std::string& text = time.Text(f);
            // Never a minus zero, never an empty field.
            if (text.empty() || text.rfind("-0", 0) == 0) std::abort();
        }
    }
    return 0;
}
