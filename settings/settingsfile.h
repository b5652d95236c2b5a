// The settings file Trevalk.INI beside the program: its keys, their defaults and the
// order in which they are written. Free of Qt; the window applies the values.
#pragma once

#include <cstdint>
#include <string>

#include "control/regularfile.h"
#include "engine/hashtable.h"

namespace trevalk {

class IniFile;

// The selectivity levels the menu offers.
inline constexpr int32_t kMinSelectivity = 0;
inline constexpr int32_t kMaxSelectivity = 8;

struct StoredSettings {
    // Section "Zeit": the texts of the time fields and the "unendlich" check box.
    std::string hours = "00";
    std::string minutes = "00";
    std::string seconds = "10";
    bool noTimeLimit = false;
    // Section "Allgemein".
    int32_t hashIndex = 0;  // 0 (also a missing key): none chosen, see EffectiveHashIndex
    bool book = true;
    bool saveOnExit = true;
    bool memTest = true;  // read only: the program never writes it
    std::string language = "Deutsch";
    bool languageNamed = false;  // "Sprache" is in the file (else the desktop's language)
    int32_t selectivity = 0;     // kMinSelectivity..kMaxSelectivity
    bool exactScores = false;    // "Exakt": the rating shows each column's exact result
    // The board's look.
    bool fallingDiscs = true;   // "FallendeSteine": a disc played falls into place
    bool highContrast = false;  // "HoherKontrast": symbols on the discs as well as colours
    // "Spielstaerke": the computer's strength level (control/levels.h); 0 (also a missing
    // key) and any number that is not a level mean the full strength.
    int32_t level = 0;
    bool alwaysRate = false;  // "BewertungImmer": rate the columns whenever a person moves
};

// Reads path; a missing or unreadable file, section or key, or a number that cannot be
// read gives that key's default.
StoredSettings ReadSettings(const std::string& path);
StoredSettings ReadSettings(const IniFile& file);

// Writes every key but "MemTest" into path in the program's order, keeping all other
// lines and keys of the file. The file is replaced only by a complete new one that keeps
// its permissions (through a symbolic link, its target); anything but Ok means the old
// file is unchanged: ReadOnly for a file that may not be written, NotRegular for a folder
// or FIFO in its place, Failed when reading or writing failed (a full disk, say).
FileStatus WriteSettings(const std::string& path, const StoredSettings& settings);
// Records in path that the settings are no longer saved at the end: sets "SaveOnExit" to
// 0 and keeps every other line (a missing file gets just that key). Nothing is written
// when the file already says so. Not Ok when the write failed, as for WriteSettings.
FileStatus KeepSaveOnExitOff(const std::string& path);
// Sets every key but "MemTest" in file, in the program's order.
void WriteSettings(IniFile& file, const StoredSettings& settings);

// The exponent of the transposition-table size to set up for a stored "HashIndex": 0
// (not chosen) gives fallback, anything outside 16..26 is brought into that range.
int32_t EffectiveHashIndex(int32_t stored, int32_t fallback = kDefaultHashIndex);

}  // namespace trevalk
