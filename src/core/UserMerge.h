#pragma once
// Folding one copy's changes into settings.bin as another copy left it.
// A save applies what this copy changed since its last save (`base` to
// `mine`) to the file's current content (`current`), member by member by
// the rule of the member: counts add up, bests are the best of both, an
// option takes the value that changed. A member without a rule of its own
// is an option.
#include <nlohmann/json.hpp>

#include "core/UserRecord.h"

namespace usermerge {

enum class Rule {
    Option,   // this copy's value when it changed it, else the file's
    Count,    // the file's count plus this copy's additions; a count this
              // copy lowered (a reset) is taken as it is
    Counts,   // a list of counts, entry by entry
    Stats,    // the per-board statistics: games counted, bests the best
    Recent,   // a list of names: the file's and this copy's new ones, the
              // newest last, at most UserRecord::kRecentGames
    Days,     // results by day (today's board): every day of both, the
              // fewest pegs of both on a day, the longer longest streak
};

// The rule of a member of the record.
Rule ruleOf(const std::string& key);

// The record to write: `current` with this copy's changes since `base`.
UserRecord merge(const UserRecord& current, const UserRecord& base, const UserRecord& mine,
                 const UserRecord& defaults);

}  // namespace usermerge
