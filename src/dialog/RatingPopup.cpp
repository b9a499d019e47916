/*
 * Decides whether to ask the player for a review and carries the question through. A Session,
 * normally one for the whole run, holds the flags that prompts share; create() refuses while its
 * activeView is set or its once-per-run flag is up. On iOS the request goes out inside create()
 * itself, and the popup returned stays silent. On Android start() consults shouldAsk(), then ask()
 * lays the dark box and opens the alert, whose answer passes through rate() and hideBox(). That
 * answer may come after the popup is gone, so it works on shared state.
 */
#include "dialog/RatingPopup.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

#include "VersionData.h"
#include "core/ErrorReporting.h"
#include "core/MeasuredScreen.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

void trace(const std::string& message) {
    if (UTL) UTL->trace("RTE", message);
}

std::string lower(std::string s) {
    // tolower() is undefined for negative values other than EOF, hence the unsigned char.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

}  // namespace

// --- session -----------------------------------------------------------------

RatingPopup::Platform RatingPopup::Session::enginePlatform() {
    Platform p;
    if (plat::Engine* e = plat::engine()) {
        p.name = e->device().platformName;
        p.version = e->device().platformVersion;
        p.isSimulator = e->device().isSimulator;
    }
    // The engine is looked up at each call, not captured, so the clock reads 0 when there is none.
    p.msSinceStart = [] {
        plat::Engine* e = plat::engine();
        return e ? e->getTimer() : 0.0;
    };
    return p;
}

RatingPopup::Session::Session(Platform p) : platform(std::move(p)) {
    // Settled once, at creation: the play count has to be 3 or more by then, and later growth is
    // not looked at.
    if (isIos() && !isIosVersionTooOld(platform.version))
        shouldPromptForIosReview = (USR ? USR->getPlayCount() : 0) > 2;
    ratingTimeStamp = static_cast<long long>(std::floor(nowMs() / 1000));
    if (VER) {
        packageName = VER->appID;
        market = VER->Market;
    }
    // From now on error reports name the store this build is for.
    if (ErrorReporting) ErrorReporting->setMarket(market);
}

bool RatingPopup::Session::isAndroid() const { return lower(platform.name) == "android"; }

bool RatingPopup::Session::isIos() const {
    const std::string n = lower(platform.name);
    return n == "ios" || n == "iphone os";
}

double RatingPopup::Session::nowMs() const { return platform.msSinceStart ? platform.msSinceStart() : 0; }

const std::shared_ptr<RatingPopup::Session>& RatingPopup::session() {
    // Built at the first call, so USR and VER have to be set up by then.
    static const std::shared_ptr<Session> run = std::make_shared<Session>(Session::enginePlatform());
    return run;
}

bool RatingPopup::isIosVersionTooOld(const std::string& version) {
    // Four characters turn "10.3.1" into 10.3, which is new enough. "9.3.5" becomes "9.3.", whose
    // last dot strtod() leaves unread, so it counts as too old.
    const std::string head = version.substr(0, 4);
    if (head.empty() || std::isspace(static_cast<unsigned char>(head[0]))) return true;
    char* end = nullptr;
    const double number = std::strtod(head.c_str(), &end);
    if (end != head.c_str() + head.size()) return true;  // not a number as a whole
    // Written as a negation so that NaN, which strtod() accepts, also counts as too old.
    return !(number >= IOS_MIN_VERSION);
}

// --- making a prompt -----------------------------------------------------------

std::unique_ptr<RatingPopup> RatingPopup::create(plat::Group& parent) { return create(session(), parent); }

std::unique_ptr<RatingPopup> RatingPopup::create(const std::shared_ptr<Session>& s, plat::Group& parent) {
    if (!s || s->activeView || s->dontShowRateForSession) return nullptr;
    Kind kind = Kind::Silent;
    if (s->isIos()) {
        const long long now = static_cast<long long>(std::floor(s->nowMs() / 1000));
        // Both times are cut to whole seconds: a stamp of 12 lets the request through from 312 on.
        // The request raises the once-per-run flag, yet this call still goes on to make its silent
        // popup.
        if (s->shouldPromptForIosReview && now - s->ratingTimeStamp >= IOS_DELAY_SECONDS) requestIosReview(*s);
    } else if (s->isAndroid()) {
        kind = Kind::Android;
    }
    std::unique_ptr<RatingPopup> popup(new RatingPopup(s, parent, kind));
    if (!popup->view_) return nullptr;
    return popup;
}

RatingPopup::RatingPopup(std::shared_ptr<Session> session, plat::Group& parent, Kind kind)
    : session_(std::move(session)), kind_(kind) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    parent_ = plat::refCast<plat::Group>(parent.ref());
    view_ = e->display().newGroup(parent);
    // The flag lives as long as the view: removing the view clears it.
    session_->activeView = view_;
}

RatingPopup::~RatingPopup() {
    stop();
    // The box is a child of the parent, not of the view, so it needs removing on its own.
    if (auto* box = box_->rect.get()) box->removeSelf();
    if (auto* v = view_.get()) v->removeSelf();
}

void RatingPopup::requestIosReview(Session& s) {
    if (plat::Engine* e = plat::engine()) e->native().requestReview();
    s.shouldPromptForIosReview = false;
    s.dontShowRateForSession = true;
}

// --- asking ---------------------------------------------------------------------

bool RatingPopup::shouldAsk() const {
    const Session& s = *session_;
    if (s.platform.isSimulator || s.dontShowRateForSession) return false;
    if (!USR || !USR->data || USR->data->rateApp) return false;
    // A missing clock reads 0 and therefore asks nothing.
    if (s.nowMs() < MIN_RUN_MS) return false;
    return USR->data->launchCount >= MIN_LAUNCH_COUNT;
}

void RatingPopup::start(Callback callback) {
    if (kind_ != Kind::Android || !view_ || !shouldAsk()) {
        if (callback) callback();
        return;
    }
    ask(std::move(callback));
}

void RatingPopup::ask(Callback callback) {
    plat::Engine* e = plat::engine();
    if (!e) return;
    trace("ask");
    showBox();
    // The alert's handler keeps these copies instead of this object, which may be destroyed while
    // the alert is open.
    std::shared_ptr<Session> s = session_;
    std::shared_ptr<Box> box = box_;
    plat::Ref<plat::Group> view = view_;
    e->native().showAlert(plat::AlertRequest{
        .title = TITLE,
        .message = MESSAGE,
        .buttons = {YES, NO},
        .onComplete =
            [s, box, view, callback](int index) {
                // A dismissal without a click counts as "No thanks".
                if (index == 1) rate(*s);
                // Raised for either answer, so create() makes no further prompt in this session.
                s->dontShowRateForSession = true;
                // If the view has left the stage, the answer is still recorded, but neither the
                // fade nor the callback runs.
                auto* v = view.get();
                if (v && v->isOnStage()) hideBox(box, callback);
            },
    });
}

void RatingPopup::showBox() {
    plat::Engine* e = plat::engine();
    auto* parent = parent_.get();
    if (!e || !parent) return;
    const ScreenArea area = measuredScreenArea(e->display());
    box_->rect = e->display().newRect(*parent, area.centerX, area.centerY, area.width, area.height);
    auto* rect = box_->rect.get();
    if (!rect) return;
    rect->fill = {0, 0, 0, 1};
    rect->alpha = 0;
    // The box starts at alpha 0 and has to catch touches before the fade makes it visible.
    rect->isHitTestable = true;
    // Nothing below the box reacts while the question is open.
    rect->onTouch = [](const plat::TouchEvent&) { return true; };
    rect->onTap = [](const plat::TapEvent&) { return true; };
    if (auto* v = view_.get()) v->toFront();
    box_->fade = e->transitions().to(
        box_->rect, plat::Tween{.time = BOX_FADE_MS, .easing = plat::Easing::OutQuad, .alpha = BOX_ALPHA});
}

void RatingPopup::hideBox(const std::shared_ptr<Box>& box, Callback callback) {
    plat::Engine* e = plat::engine();
    if (!e || !box->rect) {
        if (callback) callback();
        return;
    }
    // An answer within the 250 ms fade-in would otherwise leave two transitions working on the
    // same alpha.
    e->transitions().cancel(box->fade);
    box->fade = e->transitions().to(box->rect, plat::Tween{.time = BOX_FADE_MS,
                                                           .easing = plat::Easing::OutQuad,
                                                           .alpha = 0.0,
                                                           .onComplete =
                                                               [box, callback] {
                                                                   box->fade = 0;
                                                                   if (auto* r = box->rect.get()) r->removeSelf();
                                                                   if (callback) callback();
                                                               }});
}

void RatingPopup::stop() {
    if (box_->fade) {
        if (plat::Engine* e = plat::engine()) e->transitions().cancel(box_->fade);
        box_->fade = 0;
    }
    // The destructor calls stop() again. If a newer prompt was made after the first stop, the
    // comparison keeps its mark in place.
    if (session_ && session_->activeView == view_) session_->activeView.reset();
}

void RatingPopup::rate(const Session& s) {
    if (USR && USR->data) {
        // Recorded before the store is tried, so the player is not asked again even if no page
        // opens.
        USR->data->rateApp = true;
        USR->save();
    }
    plat::Engine* e = plat::engine();
    if (!e) return;
    if (!VER) return;
    // A market other than these two opens nothing.
    if (s.market == VER->MarketSet.google) {
        e->native().showStorePage(s.packageName, {VER->MarketSet.google});
    } else if (s.market == VER->MarketSet.amazon) {
        e->native().openURL(VER->linkAmazonAppBase + s.packageName);
    }
}
