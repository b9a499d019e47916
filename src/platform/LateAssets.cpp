/*
 * Holds callbacks until a second batch of files has arrived, then runs each once. arrived() only
 * sets a flag; the callbacks wait for the next dispatch().
 */
#include "platform/LateAssets.h"

#include <algorithm>
#include <utility>

namespace plat {

void LateAssets::expect(std::function<void()> start) {
    start_ = std::move(start);
    waiting_ = true;
    requested_ = false;
    in_ = false;
}

void LateAssets::request() {
    if (!waiting_ || requested_) return;
    // Set before the call, so a start that calls request() again does not fetch twice.
    requested_ = true;
    if (start_) start_();
}

LateAssets::ListenerId LateAssets::whenIn(std::function<void()> fn) {
    if (!waiting_ || !fn) return 0;
    const ListenerId id = nextId_++;
    listeners_.push_back({id, std::move(fn)});
    return id;
}

void LateAssets::cancel(ListenerId id) {
    std::erase_if(listeners_, [id](const Listener& l) { return l.id == id; });
}

void LateAssets::arrived() {
    if (waiting_) in_ = true;
}

void LateAssets::dispatch() {
    if (!in_) return;
    // Cleared before the callbacks run, so an expect() made inside one keeps its new state.
    in_ = false;
    waiting_ = false;
    // A listener may add or cancel others: the list is taken first.
    std::vector<Listener> due = std::move(listeners_);
    listeners_.clear();
    for (Listener& l : due) l.fn();
}

}  // namespace plat
