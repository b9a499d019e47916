/*
 * Finds a record by scanning the entries, which stay in the order they were added. Adding a record
 * may reallocate the vector, so pointers and references obtained earlier must not be used after
 * operator[] has added a key.
 */
#include "core/StatsTable.h"

#include <algorithm>

StatsRecord* StatsTable::find(std::string_view key) {
    auto it = std::find_if(entries_.begin(), entries_.end(),
                           [&](const Entry& e) { return e.first == key; });
    return it == entries_.end() ? nullptr : &it->second;
}

const StatsRecord* StatsTable::find(std::string_view key) const {
    return const_cast<StatsTable*>(this)->find(key);
}

StatsRecord& StatsTable::operator[](std::string_view key) {
    if (StatsRecord* found = find(key)) return *found;
    entries_.emplace_back(std::string(key), StatsRecord{});
    return entries_.back().second;
}
