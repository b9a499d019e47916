#pragma once
// An ordered list of callbacks that may be added to or removed from while it
// is being walked: entries added during a walk are not visited by it, and
// removed ones are skipped at once and dropped when the outermost walk ends.
// Entries are held by pointer, so a callback that adds listeners never moves
// the function that is running.
#include <algorithm>
#include <memory>
#include <vector>

#include "platform/Types.h"

namespace plat {

template <class Fn>
class ListenerList {
public:
    ListenerId add(Fn fn) {
        auto entry = std::make_unique<Entry>();
        entry->id = nextId_++;
        entry->fn = std::move(fn);
        entries_.push_back(std::move(entry));
        return entries_.back()->id;
    }

    void remove(ListenerId id) {
        for (auto& e : entries_) {
            if (e->id == id && e->alive) {
                e->alive = false;
                dirty_ = true;
                break;
            }
        }
        compactIfIdle();
    }

    // Calls visit(fn) for each live entry present when the walk began, in
    // order (or reversed); stops early when visit returns true.
    template <class Visit>
    bool walk(Visit&& visit, bool reversed = false) {
        ++depth_;
        const std::size_t n = entries_.size();
        bool stopped = false;
        for (std::size_t k = 0; k < n && !stopped; ++k) {
            Entry* e = entries_[reversed ? n - 1 - k : k].get();
            if (e->alive) stopped = visit(e->fn);
        }
        --depth_;
        compactIfIdle();
        return stopped;
    }

    int live() const {
        return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->alive; }));
    }

    void clear() {
        for (auto& e : entries_) e->alive = false;
        dirty_ = true;
        compactIfIdle();
    }

private:
    struct Entry {
        ListenerId id = 0;
        Fn fn;
        bool alive = true;
    };

    void compactIfIdle() {
        if (depth_ > 0 || !dirty_) return;
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return !e->alive; });
        dirty_ = false;
    }

    std::vector<std::unique_ptr<Entry>> entries_;
    ListenerId nextId_ = 1;
    int depth_ = 0;
    bool dirty_ = false;
};

}  // namespace plat
