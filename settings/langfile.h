// The language file lang.cfg beside the program: the list of languages and, for each
// language, the message texts and the captions and hints of the main window. Free of
// Qt: the window applies the control texts it gets from LoadLanguageTexts.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "control/datafiles.h"

namespace trevalk {

class IniFile;

// The text of every key the language file lacks.
inline constexpr std::string_view kMissingText = "????";

enum class ControlText { Caption, Hint };
struct ControlKey {
    std::string_view control;  // object name of the control or menu item
    ControlText property;
};

// The translated controls, in the order they are read: the key of each is the control's
// name followed by "Caption" or "Hint".
inline constexpr std::array<ControlKey, 50> kControlKeys = {{
    {"lblOnMove", ControlText::Caption},    {"lblTimerpermove", ControlText::Caption},
    {"lblHour", ControlText::Caption},      {"lblMin", ControlText::Caption},
    {"lblSec", ControlText::Caption},       {"chkNoTime", ControlText::Caption},
    {"btnForceMove", ControlText::Caption}, {"miFile", ControlText::Caption},
    {"miNew", ControlText::Caption},        {"btnNew", ControlText::Hint},
    {"miLoadPos", ControlText::Caption},    {"btnLoad", ControlText::Hint},
    {"miSavePos", ControlText::Caption},    {"btnSave", ControlText::Hint},
    {"miExit", ControlText::Caption},       {"btnExit", ControlText::Hint},
    {"miOptions", ControlText::Caption},    {"miBack", ControlText::Caption},
    {"btnBack", ControlText::Hint},         {"miDelHash", ControlText::Caption},
    {"miLook", ControlText::Caption},       {"miTheoretic", ControlText::Caption},
    {"miWin", ControlText::Caption},        {"miLose", ControlText::Caption},
    {"miBook", ControlText::Caption},       {"miSaveSettings", ControlText::Caption},
    {"miSaveOnExit", ControlText::Caption}, {"miGegner", ControlText::Caption},
    {"miOpponent", ControlText::Caption},   {"miSpRe", ControlText::Caption},
    {"miReSp", ControlText::Caption},       {"miSpSp", ControlText::Caption},
    {"miReRe", ControlText::Caption},       {"miZiehen", ControlText::Caption},
    {"btnSpSp", ControlText::Hint},         {"btnZieh", ControlText::Hint},
    {"miHilfe", ControlText::Caption},      {"miHelp", ControlText::Caption},
    {"btnHelp", ControlText::Hint},         {"miTrevalkWebsite", ControlText::Caption},
    {"miInfo", ControlText::Caption},       {"lblInfo", ControlText::Caption},
    {"btnCancel", ControlText::Hint},       {"miLang", ControlText::Caption},
    {"mi3new", ControlText::Caption},       {"btnSWe", ControlText::Hint},
    {"btnAllWins", ControlText::Hint},      {"miSelect", ControlText::Caption},
    {"miExact", ControlText::Caption},      {"miSelect", ControlText::Hint},
}};

// The captions of the board's option items, read by the window from their own block of
// each language section (Deutsch stands in for a language that lacks one).
inline constexpr std::array<ControlKey, 2> kBoardOptionKeys = {{
    {"miFallingDiscs", ControlText::Caption},
    {"miHighContrast", ControlText::Caption},
}};

// The key of a control text: "lblOnMoveCaption", "btnNewHint", ...
std::string ControlKeyName(const ControlKey& key);

// The languages of the "languages" section (lang1, lang2, ... up to the first missing
// number), each name once: a name listed again is left out.
std::vector<std::string> LanguageNames(const IniFile& file);

// Stores the message texts of language name into the message table (with "????" for
// every missing key) and returns the control texts in the order of kControlKeys.
std::vector<std::string> LoadLanguageTexts(const IniFile& file, std::string_view name);

// The language whose texts are shown for the language name a settings file gives: name
// itself when lang.cfg has its section, otherwise Deutsch, otherwise the first listed
// language that has a section; name when there is none (every text is then "????").
std::string UsableLanguage(const IniFile& file, const std::string& name);

// Reads the language file lang.cfg from folder into file and checks it against the copy
// the program was built with. A file that differs from it only by lines added (a new
// language, its entry in the list) is used as it is; one that is missing, is not a
// regular file, or lacks or changes a shipped line (a damaged or cut file, or a changed
// shipped text) is replaced by the built-in copy, so that no text is lost or wrong, and
// its state is returned for a message.
DataFileState LoadLanguageFile(const std::string& folder, IniFile& file);

// The language to start in when the settings file names none: the first language of the
// desktop (the list in LANGUAGE, then LC_ALL, LC_MESSAGES or LANG, the first that is set,
// as the C library and Qt read them) that the language file has, matched by the "Locale"
// key of its section ("de", "en", ...); Deutsch when none matches. environment answers the
// value of a variable (nullptr when unset), as getenv does.
std::string DesktopLanguage(const IniFile& file,
                            const std::function<const char*(const char*)>& environment);

// The program's own help file and Qt's German dialog texts belong to exactly this name.
inline bool IsGermanLanguage(std::string_view name) {
    return name == "Deutsch";
}

// The caption of the hash-size menu: the "_hashsize" text followed by the size of
// entries 8-byte slots in whole megabytes, or " 0,5 MB" below one megabyte.
std::string HashSizeCaption(std::string_view prefix, uint64_t entries);

}  // namespace trevalk
