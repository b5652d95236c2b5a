// The program-wide message text table: 53 texts addressed by their message key
// ("_newgame", "_mymove", ...). Every part of the program that shows a message reads its
// text here by key. The table is empty until a language is loaded; a language loader
// stores each text with StoreLoadedText, which adds the blanks some texts carry.
//
// Texts are held as UTF-8.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace trevalk {

constexpr size_t kMessageCount = 53;

// The message keys in the order a language file is read.
inline constexpr std::array<std::string_view, kMessageCount> kMessageKeys = {
    "_yellow",     "_gewinnt",  "_red",           "_draw",      "_readerr",
    "_fileerr",    "_inithash", "_hashinit",      "_hashsize",  "_delhash",
    "_depth",      "_kNodes",   "_winwith",       "_lostfound", "_in",
    "_sec",        "_cancel",   "_ended",         "_lookwin",   "_nowin",
    "_looklost",   "_nolost",   "_book",          "_bestmove",  "_bewerte",
    "_zeit",       "_hash",     "_needtime1",     "_needtime2", "_zug",
    "_wert",       "_depthx",   "_Hashanpassung", "_Stunden",   "_Minuten",
    "_Sekunden",   "_Time",     "_Hauptvariante", "_moveback",  "_newgame",
    "_twoplayers", "_takeover", "_saved",         "_loaded",    "_loaderror",
    "_saveerror",  "_hashdel",  "_booken",        "_bookdis",   "_calculating",
    "_mymove",     "_fertig",   "_proof",
};

// Position of key in kMessageKeys (exact comparison), or -1 for an unknown key.
int MessageIndex(std::string_view key);

// The current text of key; the empty text for an unknown key or before any language
// has been loaded.
const std::string& MessageText(std::string_view key);

// Stores text as read from a language for key, with the loader's adjustments: "_winwith"
// and "_mymove" get one blank appended, "_book" and "_Hauptvariante" one blank put in
// front. Returns false (nothing stored) for an unknown key.
bool StoreLoadedText(std::string_view key, std::string_view text);

// Empties every text: the state before the first language is loaded.
void ClearMessageTexts();

}  // namespace trevalk
