// Random input through every screen: taps on and off the screen (and on
// whatever can be touched), drags, back presses, suspend and resume, alert
// answers, with random gaps between them, zero included. After every event
// the game must still be able to settle: no error escapes, the touch blocker
// lets go, and the back key's target is a scene that is up.
//
// MONKEY_SEED and MONKEY_EVENTS choose the run (defaults 1 and 3000); on a
// failure the events so far are written as a headless script to
// MONKEY_SCRIPT_OUT (default: monkey-failure.txt in the working folder), so
// the case can be replayed with the binary's --script and kept as a test.
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "platform/DisplayObject.h"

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
        record("wait " + std::to_string(n));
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
    bool tapSomethingTouchable() {
        targets_.clear();
        collect(display().stage());
        if (targets_.empty()) return false;
        const plat::Bounds b = targets_[static_cast<std::size_t>(below(static_cast<int>(targets_.size())))];
        tapPoint((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
        return true;
    }
    void collect(const plat::DisplayObject& o) {
        if (!o.isVisible && !o.isHitTestable) return;
        if ((o.onTouch || o.onTap) && o.isVisible) targets_.push_back(o.contentBounds());
        if (o.kind() == plat::Kind::Group || o.kind() == plat::Kind::Container)
            for (const auto& child : static_cast<const plat::Group&>(o).children())
                if (child) collect(*child);
    }

    void oneEvent() {
        if (engine->native().alertShowing() && below(2)) {
            answerAlert();
        } else {
            const int roll = below(100);
            if (roll < 30) tapPoint(uniform(-120, 600), uniform(-150, height() + 150));  // on and off the screen
            else if (roll < 70) { if (!tapSomethingTouchable()) tapPoint(240, height() / 2); }
            else if (roll < 82) dragFrom(uniform(0, 480), uniform(0, height()));
            else if (roll < 96) back();
            else suspendAndResume();
        }
        // Often nothing between two events: the races live there.
        const int gap = below(4) == 0 ? 0 : below(3) == 0 ? below(60) : below(8);
        wait(gap);
        ++done_;
    }

    // --- what must hold ---
    void check() {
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
        }
    }

    std::string failure() {
        const char* out = std::getenv("MONKEY_SCRIPT_OUT");
        const std::string path = out && *out ? out : "monkey-failure.txt";
        std::ofstream(path) << "# seed " << seed_ << ", " << done_ << " events\n" << script_.str();
        return "seed " + std::to_string(seed_) + " after " + std::to_string(done_) +
               " events; its script is in " + path;
    }
    void record(const std::string& line) { script_ << line << '\n'; }
    static std::string num(double v) {
        std::ostringstream s;
        s.precision(6);
        s << v;
        return s.str();
    }

    std::uint64_t seed_ = 1, events_ = 0, done_ = 0;
    std::mt19937_64 rng_;
    std::vector<plat::Bounds> targets_;
    std::ostringstream script_;
    int blockedFor_ = 0, misroutedFor_ = 0;
};

TEST_F(Monkey, RandomInputNeverLeavesTheGameStuck) {
    int runs = 0;
    startToTitle({.seed = seed_});
    ASSERT_FALSE(HasFatalFailure());
    ++runs;
    while (done_ < events_) {
        oneEvent();
        settleChecked(1);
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
    std::cout.flush();
    std::fprintf(stdout, "monkey: seed %llu, %llu events, %d runs of the game, 0 errors, 0 stuck\n",
                 static_cast<unsigned long long>(seed_), static_cast<unsigned long long>(done_), runs);
}

}  // namespace
