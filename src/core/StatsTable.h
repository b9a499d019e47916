#pragma once
// Statistics per board, keyed by layout key and kept in catalogue order, so
// the settings file lists the boards in the order the game shows them.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/StatsRecord.h"

class StatsTable {
public:
    using Entry = std::pair<std::string, StatsRecord>;

    // The record of a board, or nullptr when the board has none.
    StatsRecord* find(std::string_view key);
    const StatsRecord* find(std::string_view key) const;
    bool contains(std::string_view key) const { return find(key) != nullptr; }
    // The record of a board, added at the end as five zeros when absent.
    StatsRecord& operator[](std::string_view key);

    std::size_t size() const { return entries_.size(); }
    bool empty() const { return entries_.empty(); }
    void clear() { entries_.clear(); }
    std::vector<Entry>::iterator begin() { return entries_.begin(); }
    std::vector<Entry>::iterator end() { return entries_.end(); }
    std::vector<Entry>::const_iterator begin() const { return entries_.begin(); }
    std::vector<Entry>::const_iterator end() const { return entries_.end(); }

    bool operator==(const StatsTable&) const = default;

private:
    std::vector<Entry> entries_;
};
