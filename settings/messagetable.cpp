#include "messagetable.h"

namespace trevalk {
namespace {

std::array<std::string, kMessageCount> messageTexts;

// German texts in the order of kMessageKeys.
constexpr std::array<std::string_view, kMessageCount> kGermanTexts = {
    "Gelb",                                            // _yellow
    "gewinnt!",                                        // _gewinnt
    "Rot",                                             // _red
    "Unentschieden!",                                  // _draw
    "Die Datei enthält einen ungültigen Zug.",         // _readerr
    "Dateifehler",                                     // _fileerr
    "Hashtabelle wird angelegt...",                    // _inithash
    "Hashtabelle bereit",                              // _hashinit
    "&Hashgröße = ",                                   // _hashsize
    "Hashtabelle wird gelöscht...",                    // _delhash
    "Tiefe",                                           // _depth
    "kKn",                                             // _kNodes
    "Gewinn mit Zug",                                  // _winwith
    "Verlust gefunden",                                // _lostfound
    "in",                                              // _in
    "Sek.",                                            // _sec
    "abgebrochen",                                     // _cancel
    "beendet",                                         // _ended
    "Suche Gewinn...",                                 // _lookwin
    "kein Gewinn gefunden",                            // _nowin
    "Suche Verlust...",                                // _looklost
    "kein Verlust gefunden",                           // _nolost
    "Eröffnungsbuch",                                  // _book
    "bester Zug",                                      // _bestmove
    "bewerte",                                         // _bewerte
    "Zeit",                                            // _zeit
    "Hash",                                            // _hash
    "Dafür wird viel Zeit benötigt.",                  // _needtime1
    "Trotzdem fortfahren?",                            // _needtime2
    "Zug",                                             // _zug
    "Wert",                                            // _wert
    "Tiefe",                                           // _depthx
    "Für die gewählte Hashgröße reicht der Speicher nicht; sie wurde verkleinert.",
                                                       // _Hashanpassung
    "Stunden",                                         // _Stunden
    "Minuten",                                         // _Minuten
    "Sekunden",                                        // _Sekunden
    "Zeit",                                            // _Time
    "HV:",                                             // _Hauptvariante
    "Zug zurückgenommen",                              // _moveback
    "Neues Spiel",                                     // _newgame
    "Zwei-Spieler-Modus",                              // _twoplayers
    "Übernehmen",                                      // _takeover
    "Stellung gespeichert",                            // _saved
    "Stellung geladen",                                // _loaded
    "Stellung konnte nicht geladen werden",            // _loaderror
    "Stellung konnte nicht gespeichert werden",        // _saveerror
    "Hashtabelle gelöscht",                            // _hashdel
    "Eröffnungsbuch eingeschaltet",                    // _booken
    "Eröffnungsbuch ausgeschaltet",                    // _bookdis
    "Rechne...",                                       // _calculating
    "Mein Zug:",                                       // _mymove
    "Fertig",                                          // _fertig
};

const std::string kNoText;

}  // namespace

int MessageIndex(std::string_view key) {
    for (size_t i = 0; i < kMessageCount; ++i)
        if (kMessageKeys[i] == key) return static_cast<int>(i);
    return -1;
}

const std::string& MessageText(std::string_view key) {
    const int index = MessageIndex(key);
    return index < 0 ? kNoText : messageTexts[static_cast<size_t>(index)];
}

bool StoreLoadedText(std::string_view key, std::string_view text) {
    const int index = MessageIndex(key);
    if (index < 0) return false;
    std::string value(text);
    if (key == "_winwith" || key == "_mymove") value += ' ';
    if (key == "_book" || key == "_Hauptvariante") value.insert(value.begin(), ' ');
    messageTexts[static_cast<size_t>(index)] = std::move(value);
    return true;
}

void ClearMessageTexts() {
    for (std::string& text : messageTexts) text.clear();
}

std::string_view BuiltInGermanText(std::string_view key) {
    const int index = MessageIndex(key);
    return index < 0 ? std::string_view{} : kGermanTexts[static_cast<size_t>(index)];
}

void LoadBuiltInGermanTexts() {
    for (size_t i = 0; i < kMessageCount; ++i) StoreLoadedText(kMessageKeys[i], kGermanTexts[i]);
}

}  // namespace trevalk
