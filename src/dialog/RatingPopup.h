#pragma once
// The review prompt of the title screen. Not a scene: start-up hands the
// title a way to make one, which runs each time the title is built and
// starts it at once; the prompt decides itself whether to ask anything.
//
//   Android: from the third launch on, two minutes or more after the start,
//            at most once per run and never again once the player agreed,
//            a native alert over a dark box offers the store page.
//   iOS:     the system's own review request, at most once per run, five
//            minutes or more after the title was first built.
//   Others:  nothing is shown.
//
// Use from the host screen:
//   createScene:  prompt_ = RatingPopup::create(*view); if (prompt_) prompt_->start();
//   exitScene:    if (prompt_) prompt_->stop();
//   destroyScene: prompt_.reset();   // removes the view and the dark box
#include <functional>
#include <memory>
#include <string>

#include "platform/DisplayObject.h"
#include "platform/Types.h"

class RatingPopup {
public:
    using Callback = std::function<void()>;

    static constexpr const char* TITLE = "Enjoying the game?";
    static constexpr const char* MESSAGE =
        "Help us spread the word by rating it or writing a short review on the app store. "
        "It means a lot to us, really :)";
    static constexpr const char* YES = "OK!";
    static constexpr const char* NO = "No thanks";

    static constexpr double MIN_RUN_MS = 120000;        // Android: time since the application started
    static constexpr int MIN_LAUNCH_COUNT = 3;          // Android: from the third launch on
    static constexpr long long IOS_DELAY_SECONDS = 300; // iOS: since the session began
    static constexpr double IOS_MIN_VERSION = 10.3;
    static constexpr double BOX_ALPHA = 0.75;
    static constexpr double BOX_FADE_MS = 250;

    // What the prompt needs to know of the platform.
    struct Platform {
        std::string name;         // as the device reports it: "Android", "iPhone OS", ...
        std::string version;
        bool isSimulator = false;
        std::function<double()> msSinceStart;  // the platform clock
    };

    // Values kept for the whole run.
    struct Session {
        // Reads the platform, the build configuration and the play count, as
        // when the module is first loaded.
        explicit Session(Platform platform);
        // The running engine's device facts and clock.
        static Platform enginePlatform();

        bool isAndroid() const;
        bool isIos() const;
        double nowMs() const;

        Platform platform;
        bool shouldPromptForIosReview = false;
        long long ratingTimeStamp = 0;  // whole seconds of the clock at creation
        std::string packageName;
        std::string market;
        bool dontShowRateForSession = false;
        // The view of the prompt that is active; empty once it is stopped or
        // its view has been removed from the display.
        plat::Ref<plat::Group> activeView;
    };

    // The run's session, made the first time a prompt is asked for.
    static const std::shared_ptr<Session>& session();

    // A prompt view inside `parent`, or nothing when a prompt is active
    // already or the once-per-run flag is set.
    static std::unique_ptr<RatingPopup> create(plat::Group& parent);
    static std::unique_ptr<RatingPopup> create(const std::shared_ptr<Session>& session, plat::Group& parent);

    ~RatingPopup();
    RatingPopup(const RatingPopup&) = delete;
    RatingPopup& operator=(const RatingPopup&) = delete;

    // Asks when everything allows it; `callback` is called when the prompt
    // is over, or at once when nothing is asked.
    void start(Callback callback = {});
    // Cancels the dark box's fade and clears the active flag.
    void stop();

    const plat::Ref<plat::Group>& view() const { return view_; }
    const plat::Ref<plat::Rect>& darkBox() const { return box_->rect; }

    // The version is old or unreadable: below 10.3 (its first four characters).
    static bool isIosVersionTooOld(const std::string& version);
    // "rate": records the choice and opens the store page of the market.
    static void rate(const Session& session);

private:
    enum class Kind { Silent, Android };
    // The dark box outlives the prompt object while the alert is open.
    struct Box {
        plat::Ref<plat::Rect> rect;
        plat::TransitionId fade = 0;
    };

    RatingPopup(std::shared_ptr<Session> session, plat::Group& parent, Kind kind);
    bool shouldAsk() const;
    void ask(Callback callback);
    void showBox();
    static void hideBox(const std::shared_ptr<Box>& box, Callback callback);
    static void requestIosReview(Session& session);

    std::shared_ptr<Session> session_;
    plat::Ref<plat::Group> parent_;
    plat::Ref<plat::Group> view_;
    std::shared_ptr<Box> box_ = std::make_shared<Box>();
    Kind kind_;
};
