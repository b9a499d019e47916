#pragma once
// A column taller than the screen that the player drags up and down. A quick
// flick glides on and slows down; the column never moves past its ends.
//
// An invisible drag surface the size of the content area lies above the
// column and takes every touch; it has no tap handler, so taps pass through
// to the entries below. Entries that react to the player listen for taps.
#include <functional>
#include <vector>

#include "platform/Display.h"
#include "platform/Events.h"

class VerticalScrollPanel {
public:
    // The flick: the press and the release of the last touch, and the
    // velocity they give (content units per millisecond; positive moves the
    // panel up).
    struct Momentum {
        static constexpr double FRICTION = 0.9;
        static constexpr double MIN_VELOCITY = 0.1;  // slower than this stops
        static constexpr double MAX_FLICK_MS = 500;  // longer presses do not glide

        double pressTime = 0, releaseTime = 0;
        double pressY = 0, releaseY = 0;
        double deltaTime = 0, deltaY = 0;
        double velocityY = 0;
        double friction = FRICTION;

        // Every field but the friction back to 0.
        void reset();
        void recordPress(double now, double y);
        // The velocity is the average over the whole press.
        void recordRelease(double now, double y);
        // One frame of decay.
        void update();
    };

    // An entry's own clean-up, run when the panel is destroyed.
    using EntryDestroy = std::function<void()>;

    // Glide step per frame: velocity (units per ms) times this.
    static constexpr double GLIDE_MS_PER_FRAME = 30;

    // Makes the column and the drag surface, both inside `group` when given
    // (the surface above the column). No handler is registered yet.
    explicit VerticalScrollPanel(plat::Group* group = nullptr);
    ~VerticalScrollPanel();
    VerticalScrollPanel(const VerticalScrollPanel&) = delete;
    VerticalScrollPanel& operator=(const VerticalScrollPanel&) = delete;

    // Appends an entry to the column and recomputes the limits. The caller
    // places it, usually below the last one at getHeight().
    void insert(const plat::Ref<plat::DisplayObject>& entry, EntryDestroy destroy = {});
    void recalcLimits();
    // Sets the column's y, clamped to the limits.
    void scrollTo(double y);
    void enforceLimits();
    double getHeight() const;

    // The drag handler (unless it was dropped) and the glide step.
    void addEventListeners();
    // Unregisters both and drops the drag handler for good.
    void removeEventListeners();
    void enterFrame(const plat::FrameEvent& event);
    // The drag surface's touch handler; every event is handled.
    bool touch(const plat::TouchEvent& event);
    // Unregisters the handlers, destroys and removes every entry, then the
    // column and the drag surface. A second call does nothing.
    void destroy();

    plat::Ref<plat::Group> panel;    // the column; scrolling sets its y
    plat::Ref<plat::Rect> dragger;   // the touch surface
    Momentum momentum;
    bool isDragging = false;
    bool hasFocus = false;           // the dragger holds the touch focus
    double yStart = 0;               // the column's y at the current press
    double minScrollY = 0;
    double maxScrollY = 0;

    int itemCount() const { return static_cast<int>(items_.size()); }

private:
    struct Item {
        plat::Ref<plat::DisplayObject> object;
        EntryDestroy destroy;
    };

    double clamp(double y) const;
    void releaseFocus();
    static double now();

    std::vector<Item> items_;
    plat::ListenerId frameListener_ = 0;
    bool touchDropped_ = false;  // removeEventListeners has run
};
