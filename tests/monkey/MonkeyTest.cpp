// Random input through every screen: taps on and off the screen (and on
// whatever can be touched), drags, back presses, suspend and resume, alert
// answers, with random gaps between them, zero included. After every event
// the game must still be able to settle: no error escapes, the touch blocker
// lets go, and the back key's target is a scene that is up.
//
// MONKEY_SEED and MONKEY_EVENTS choose the run (defaults 1 and 3000), and
// MONKEY_EXPECT_SCREENS how many screens and overlays it must reach; on a
// failure the events so far are written as a headless script to
// MONKEY_SCRIPT_OUT (default: monkey-failure.txt in the working folder), so
// the case can be replayed with the binary's --script and kept as a test.
#include <cstdlib>
#include <fstream>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "dialog/CodeEntry.h"
#include "platform/DisplayObject.h"
#include "scene/Info.h"

namespace {

std::uint64_t envNumber(const char* name, std::uint64_t fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtoull(v, nullptr, 10) : fallback;
}

// Longer than any change or overlay animation of the game, however the
// events fall: a blocker or a half-closed overlay older than this is stuck.
constexpr int kStuckFrames = 300;

class Monkey : public GameFixture {
protected:
    void SetUp() override {
        seed_ = envNumber("MONKEY_SEED", 1);
        events_ = envNumber("MONKEY_EVENTS", 3000);
        rng_.seed(seed_);
    }

    double uniform(double lo, double hi) { return std::uniform_real_distribution<double>(lo, hi)(rng_); }
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }

    double height() const { return engine->display().metrics().contentHeight; }

    // --- hands, each written down as a script line ---
    void wait(int n) {
        if (n <= 0) return;
        frames(n);
        frames_ += static_cast<std::uint64_t>(n);
        pendingWait_ += n;
    }
    void tapPoint(double x, double y) {
        touch(plat::TouchPhase::Began, x, y);
        touch(plat::TouchPhase::Ended, x, y);
        record("tap " + num(x) + " " + num(y));
    }
    void dragFrom(double x, double y) {
        touch(plat::TouchPhase::Began, x, y);
        record("press " + num(x) + " " + num(y));
        const int steps = 1 + below(5);
        for (int i = 0; i < steps; ++i) {
            x += uniform(-60, 60);
            y += uniform(-160, 160);
            touch(plat::TouchPhase::Moved, x, y);
            record("move " + num(x) + " " + num(y));
            if (below(2)) wait(1);
        }
        touch(plat::TouchPhase::Ended, x, y);
        record("release " + num(x) + " " + num(y));
    }
    void back() {
        key("back");
        record("key back");
    }
    void suspendAndResume() {
        engine->events().injectSystem(plat::SystemEvent::ApplicationSuspend);
        record("suspend");
        wait(below(30));
        engine->events().injectSystem(plat::SystemEvent::ApplicationResume);
        record("resume");
    }
    void answerAlert() {
        plat::Native& native = engine->native();
        const int button = below(3);
        if (button == 0) native.cancelAlert();
        else if (!native.answerAlert(button)) native.cancelAlert();
        record("answer " + std::to_string(button));
    }

    // The centre of something that listens for touches or taps, so the
    // buttons of every screen are reached often, not only by chance.
    // `times` taps in a row on the one target, as a player hammers a button
    // (the info screen's hidden keypad takes several).
    bool tapSomethingTouchable(int times = 1) {
        targets_.clear();
        collect(display().stage());
        if (targets_.empty()) return false;
        const plat::Bounds b = targets_[static_cast<std::size_t>(below(static_cast<int>(targets_.size())))];
        for (int i = 0; i < times; ++i) {
            tapPoint((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
            wait(below(4));
        }
        return true;
    }
    void collect(const plat::DisplayObject& o) {
        if (!o.isVisible && !o.isHitTestable) return;
        if (o.onTouch || o.onTap) targets_.push_back(o.contentBounds());
        if (o.kind() == plat::Kind::Group || o.kind() == plat::Kind::Container)
            for (const auto& child : static_cast<const plat::Group&>(o).children())
                if (child) collect(*child);
    }

    void oneEvent() {
        if (engine->native().alertShowing() && below(2)) {
            answerAlert();
        } else {
            // During a game mostly moves, so games reach their end.
            const bool playing = storyboard->getCurrentSceneName() == "scene.Play" && storyboard->getOverlayCount() == 0;
            int roll = below(100);
            if (playing) roll = roll < 85 ? 40 : roll;
            if (roll < 25) tapPoint(uniform(-120, 600), uniform(-150, height() + 150));  // on and off the screen
            else if (roll < 60) { if (!tapSomethingTouchable()) tapPoint(240, height() / 2); }
            else if (roll < 70) tapSomethingTouchable(2 + below(7));
            else if (roll < 82) dragFrom(uniform(0, 480), uniform(0, height()));
            else if (roll < 96) back();
            else suspendAndResume();
        }
        // Often nothing between two events: the races live there.
        const int gap = below(4) == 0 ? 0 : below(3) == 0 ? below(60) : below(8);
        wait(gap);
        ++done_;
    }

    // Random input alone rarely finds some screens (the keypad behind five
    // taps on the info screen's version line), so now and then the monkey
    // jumps to one it has not seen, as a deep link would, and goes on with
    // random input there. A jump is not input: a recorded script notes it.
    void visitUnseen() {
        if (storyboard->isTouchBlocked() || engine->native().alertShowing()) return;
        for (const char* name : {"scene.Options", "scene.Info", "scene.Stats", "scene.Scoring", "scene.MoreGames",
                                 "scene.Select", "scene.Daily", "dialog.CodeEntry"}) {
            if (visited_.count(name)) continue;
            record(std::string("# jumped to ") + name + " (a script cannot replay from here)");
            const std::string current = storyboard->getCurrentSceneName();
            const bool keypad = std::string(name) == CodeEntry::NAME;
            keypadNext_ = keypad && current != Info::NAME;  // opened once the info screen is up
            if (keypad && current == Info::NAME)
                storyboard->showOverlay(CodeEntry::NAME,
                                        {.effect = "fade", .time = 100, .isModal = true, .modalParentName = Info::NAME});
            else if (current != (keypad ? Info::NAME : name))
                storyboard->gotoScene(keypad ? Info::NAME : name, {.effect = "fade", .time = 200});
            return;
        }
    }

    // --- what must hold ---
    void check() {
        visited_.insert(storyboard->getCurrentSceneName());
        if (!storyboard->getTopmostOverlayName().empty()) visited_.insert(storyboard->getTopmostOverlayName());
        ASSERT_EQ(engine->unhandledErrors(), 0) << "an error escaped; " << failure();
        blockedFor_ = storyboard->isTouchBlocked() ? blockedFor_ + 1 : 0;
        ASSERT_LT(blockedFor_, kStuckFrames) << "the touch blocker never lets go; " << failure();
        // Once settled, the back key goes to the top overlay or the scene.
        const std::string& top = storyboard->getTopmostSceneName();
        const bool targetUp = top == storyboard->getCurrentSceneName() || top == storyboard->getTopmostOverlayName();
        misroutedFor_ = !storyboard->isTouchBlocked() && !targetUp ? misroutedFor_ + 1 : 0;
        ASSERT_LT(misroutedFor_, kStuckFrames) << "the back key goes to " << top << ", which is gone; " << failure();
    }

    // After an event, a few frames with the checks on each.
    void settleChecked(int n) {
        for (int i = 0; i < n; ++i) {
            check();
            if (HasFatalFailure()) return;
            engine->step();
            ++frames_;
            ++pendingWait_;
        }
    }

    std::string failure() {
        const char* out = std::getenv("MONKEY_SCRIPT_OUT");
        const std::string path = out && *out ? out : "monkey-failure.txt";
        // The game had run 40 frames to the title before the first event.
        std::ofstream(path) << "# seed " << seed_ << ", " << done_ << " events\nwait 40\n"
                            << script_.str() << "wait " << pendingWait_ + 1 << '\n';
        return "seed " + std::to_string(seed_) + " after " + std::to_string(done_) +
               " events; its script is in " + path;
    }
    // Frames that pass are written as one wait before the next command.
    void record(const std::string& line) {
        if (pendingWait_ > 0) script_ << "wait " << pendingWait_ << '\n';
        pendingWait_ = 0;
        script_ << line << '\n';
    }
    static std::string num(double v) {
        std::ostringstream s;
        s.precision(6);
        s << v;
        return s.str();
    }

    std::uint64_t seed_ = 1, events_ = 0, done_ = 0, frames_ = 0;
    std::mt19937_64 rng_;
    std::vector<plat::Bounds> targets_;
    std::ostringstream script_;
    int blockedFor_ = 0, misroutedFor_ = 0, pendingWait_ = 0;
    bool keypadNext_ = false;
    std::set<std::string> visited_;
};

TEST_F(Monkey, RandomInputNeverLeavesTheGameStuck) {
    int runs = 0;
    startToTitle({.seed = seed_});
    ASSERT_FALSE(HasFatalFailure());
    ++runs;
    while (done_ < events_) {
        oneEvent();
        settleChecked(1);
        if (done_ % (events_ / 20 + 1) == 0 || keypadNext_) visitUnseen();
        if (done_ % 500 == 0) std::fprintf(stderr, "monkey: %llu events\n", static_cast<unsigned long long>(done_));
        if (HasFatalFailure()) return;
        console();  // the trace of a long run is not kept
        if (engine->quitRequested()) {
            // Two backs on the title leave; the player starts it again, on
            // the same settings.
            record("# the game left; started again");
            startToTitle({.seed = seed_ + static_cast<std::uint64_t>(runs)});
            ASSERT_FALSE(HasFatalFailure());
            ++runs;
        }
    }
    // Left alone, it settles.
    settleChecked(kStuckFrames + 10);
    if (HasFatalFailure()) return;
    std::string screens;
    for (const std::string& name : visited_) screens += " " + name;
    // The fixed run of the test suite must keep reaching every screen.
    EXPECT_GE(visited_.size(), envNumber("MONKEY_EXPECT_SCREENS", 0)) << "screens reached:" << screens;
    std::fprintf(stderr, "monkey: seed %llu, %llu events, %llu frames, %d runs of the game, 0 errors, 0 stuck; %zu screens:%s\n",
                 static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(done_),
                 static_cast<unsigned long long>(frames_), runs, visited_.size(), screens.c_str());
}

}  // namespace
