// Database words under a given set of key tables, and the checks a key seed must pass
// before the engine can use it with the database.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/keys.h"
#include "positions.h"

namespace trevalk::makedb {

struct PositionKeys {
    uint32_t lock;    // lockKey of the position
    uint32_t mirror;  // mirrorKey: the lockKey of its mirror image
};

// The keys SetSquare would build for the position, starting from the empty board.
PositionKeys KeysOf(const Pieces& pieces, const KeyTables& tables);

// The database: each line's lockKey XORed with the tag of its result, ascending.
std::vector<uint32_t> DatabaseWords(const std::vector<DatabaseLine>& lines,
                                    const KeyTables& tables);

struct SeedCheck {
    // Database positions that, through lockKey or mirrorKey, would look up a result
    // other than their own (a later tag also matches and overwrites theirs).
    size_t wrongResults = 0;
    // Database positions where an earlier tag matches too; harmless, since the lookup
    // takes the last match.
    size_t shadowedMatches = 0;
    // Positions outside the database that would find an entry under some tag.
    size_t otherMatches = 0;
    // Eight-piece positions one of whose tagged keys is an exceptional key.
    size_t exceptionalKeys = 0;

    bool Passes() const { return wrongResults == 0 && otherMatches == 0 && exceptionalKeys == 0; }
};

// Checks the key tables against the database lines and the other eight-piece positions
// (those that legal play reaches but the database leaves out).
SeedCheck CheckTables(const KeyTables& tables, const std::vector<DatabaseLine>& lines,
                      const std::vector<Pieces>& others);

}  // namespace trevalk::makedb
