#pragma once
// Asset files that arrive after start-up. The browser build sends the files
// the title needs first and the rest (the songs, the board list's sheet and
// font) in a second package, fetched once the title shows, so the first
// screen comes sooner. Natively every file is there from the start and
// nothing ever waits.
#include <functional>
#include <vector>

namespace plat {

class LateAssets {
public:
    using ListenerId = int;

    // Files are still to come: set by the back end that fetches them.
    // `start` begins the fetch; it is called once, by request().
    void expect(std::function<void()> start);
    // True from expect() until the files are in.
    bool waiting() const { return waiting_; }
    // Starts fetching the files (once; later calls do nothing).
    void request();
    // Runs `fn` once on the frame thread after the files are in. Only asked
    // for while waiting(); returns 0 otherwise and never calls `fn`.
    ListenerId whenIn(std::function<void()> fn);
    void cancel(ListenerId id);

    // The back end: the files are in (from the page, between frames).
    void arrived();
    // The engine's frame: runs the listeners once after arrival.
    void dispatch();

private:
    struct Listener {
        ListenerId id;
        std::function<void()> fn;
    };
    std::function<void()> start_;
    bool waiting_ = false;
    bool requested_ = false;
    bool in_ = false;
    ListenerId nextId_ = 1;
    std::vector<Listener> listeners_;
};

}  // namespace plat
