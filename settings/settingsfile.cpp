/*
 * Reads and writes StoredSettings through an IniFile, in the sections "Zeit" and "Allgemein". The
 * overloads that take a path load the file and hand it to the IniFile overloads, which map each
 * key to its field. Each read passes the field's own default as the fallback, so a missing key
 * keeps that default. Writing loads the existing file first, so that lines the program does not
 * know survive; it then sets every known key and saves the file.
 */
#include "settings/settingsfile.h"

#include <algorithm>

#include "settings/inifile.h"

namespace trevalk {

StoredSettings ReadSettings(const std::string& path) {
    IniFile file;
    // Nothing is checked after loading. A file that could not be loaded leaves each Read below on
    // its fallback.
    file.Load(path);
    return ReadSettings(file);
}

StoredSettings ReadSettings(const IniFile& file) {
    StoredSettings s;
    s.hours = file.ReadString("Zeit", "Stunden", s.hours);
    s.minutes = file.ReadString("Zeit", "Minuten", s.minutes);
    s.seconds = file.ReadString("Zeit", "Sekunden", s.seconds);
    s.noTimeLimit = file.ReadBool("Zeit", "unendlich", s.noTimeLimit);
    s.hashIndex = file.ReadInteger("Allgemein", "HashIndex", s.hashIndex);
    s.book = file.ReadBool("Allgemein", "Buch", s.book);
    s.saveOnExit = file.ReadBool("Allgemein", "SaveOnExit", s.saveOnExit);
    s.memTest = file.ReadBool("Allgemein", "MemTest", s.memTest);
    s.language = file.ReadString("Allgemein", "Sprache", s.language);
    // Presence is recorded on its own, because ReadString gives "Deutsch" both for a missing key
    // and for a key that says "Deutsch".
    s.languageNamed = file.Find("Allgemein", "Sprache").has_value();
    // The selectivity menu offers 0..8; a value outside is brought into that range.
    s.selectivity = std::clamp(file.ReadInteger("Allgemein", "Selektiv", s.selectivity),
                               kMinSelectivity, kMaxSelectivity);
    s.exactScores = file.ReadBool("Allgemein", "Exakt", s.exactScores);
    // The board's look.
    s.fallingDiscs = file.ReadBool("Allgemein", "FallendeSteine", s.fallingDiscs);
    s.highContrast = file.ReadBool("Allgemein", "HoherKontrast", s.highContrast);
    s.level = file.ReadInteger("Allgemein", "Spielstaerke", s.level);
    s.alwaysRate = file.ReadBool("Allgemein", "BewertungImmer", s.alwaysRate);
    return s;
}

FileStatus WriteSettings(const std::string& path, const StoredSettings& s) {
    IniFile file;
    // Start from the file as it is, so that every line the program does not know stays;
    // a file that is there but cannot be read is left alone rather than replaced.
    const FileStatus read = file.LoadFile(path);
    // Missing counts as success: the writes then start from an empty file, and saving creates it.
    if (read != FileStatus::Ok && read != FileStatus::Missing) return read;
    WriteSettings(file, s);
    return file.SaveFile(path);
}

FileStatus KeepSaveOnExitOff(const std::string& path) {
    IniFile file;
    const FileStatus read = file.LoadFile(path);
    if (read != FileStatus::Ok && read != FileStatus::Missing) return read;
    // The fallback true makes a missing key count as on. A file without SaveOnExit therefore still
    // gets 0 written.
    if (!file.ReadBool("Allgemein", "SaveOnExit", true)) return FileStatus::Ok;
    file.WriteBool("Allgemein", "SaveOnExit", false);
    return file.SaveFile(path);
}

// MemTest is not among these writes, so whatever the file holds for it stays as it is.
void WriteSettings(IniFile& file, const StoredSettings& s) {
    file.WriteString("Zeit", "Stunden", s.hours);
    file.WriteString("Zeit", "Minuten", s.minutes);
    file.WriteString("Zeit", "Sekunden", s.seconds);
    file.WriteBool("Zeit", "unendlich", s.noTimeLimit);
    file.WriteBool("Allgemein", "Buch", s.book);
    file.WriteBool("Allgemein", "SaveOnExit", s.saveOnExit);
    file.WriteInteger("Allgemein", "HashIndex", s.hashIndex);
    file.WriteInteger("Allgemein", "Selektiv", s.selectivity);
    file.WriteString("Allgemein", "Sprache", s.language);
    file.WriteBool("Allgemein", "Exakt", s.exactScores);
    // The board's look.
    file.WriteBool("Allgemein", "FallendeSteine", s.fallingDiscs);
    file.WriteBool("Allgemein", "HoherKontrast", s.highContrast);
    file.WriteInteger("Allgemein", "Spielstaerke", s.level);
    file.WriteBool("Allgemein", "BewertungImmer", s.alwaysRate);
}

// Examples: 0 gives fallback, which is returned without clamping; 10 gives 16; 30 gives 26; 20
// stays 20.
int32_t EffectiveHashIndex(int32_t stored, int32_t fallback) {
    if (stored == 0) return fallback;
    if (stored < kMinHashIndex) return kMinHashIndex;
    if (stored > kMaxHashIndex) return kMaxHashIndex;
    return stored;
}

}  // namespace trevalk
