// The settings file read, written and read again: the values written are read back, the
// time fields go through the time entry as the window puts them there, and a second save
// of the same values changes nothing.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/inifile.h"
#include "settings/settingsfile.h"
#include "settings/timeentry.h"

using namespace trevalk;

namespace {

void Expect(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "settings check failed: %s\n", what);
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // Names come out of the language file as UTF-8.
    const std::string language = DecodeAnsiOrUtf8(input.ConsumeRandomLengthString(16));
    // The window only offers (and the reader only yields) a selectivity of 0..8.
    const int32_t selectivity = input.ConsumeIntegralInRange<int32_t>(0, 8);
    const std::string bytes = input.ConsumeRemainingBytesAsString();

    IniFile file;
    file.LoadText(bytes);
    StoredSettings settings = ReadSettings(file);
    // The window shows the time through the time entry and saves what it shows.
    TimeEntry time;
    time.SetText(TimeEntry::Hour, settings.hours);
    time.SetText(TimeEntry::Minute, settings.minutes);
    time.SetText(TimeEntry::Second, settings.seconds);
    for (const auto field : {TimeEntry::Hour, TimeEntry::Minute, TimeEntry::Second})
        time.Exit(field);
    settings.hours = time.Text(TimeEntry::Hour);
    settings.minutes = time.Text(TimeEntry::Minute);
    settings.seconds = time.Text(TimeEntry::Second);
    settings.selectivity = selectivity;
    // A language name comes from the language file: one line, no blanks around it.
    if (language.find_first_of("\r\n") == std::string::npos && !language.empty() &&
        language.front() > ' ' && language.back() > ' ' && language.front() != '"')
        settings.language = language;

    WriteSettings(file, settings);
    const std::string written = file.Text();
    IniFile again;
    again.LoadText(written);
    const StoredSettings back = ReadSettings(again);
    Expect(back.hours == settings.hours && back.minutes == settings.minutes &&
               back.seconds == settings.seconds && back.noTimeLimit == settings.noTimeLimit &&
               back.hashIndex == settings.hashIndex && back.book == settings.book &&
               back.saveOnExit == settings.saveOnExit && back.selectivity == settings.selectivity,
           "a written value reads back otherwise");
    Expect(back.memTest == settings.memTest, "MemTest changed");  // never written
    Expect(
        back.language == settings.language || settings.language.size() > IniFile::kMaxValueLength,
        "the language reads back otherwise");
    WriteSettings(again, back);
    Expect(again.Text() == written, "a second save changed the file");
    return 0;
}
