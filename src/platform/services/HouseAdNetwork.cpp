#include "platform/services/HouseAdNetwork.h"

#include <algorithm>
#include <filesystem>
#include <system_error>


namespace plat {

namespace {

constexpr const char* kBannerDir = "promo/hads";
constexpr const char* kBannerSuffix = "_400x150.jpg";
constexpr double kBannerW = 400, kBannerH = 150;
constexpr double kCloseRadius = 18;
constexpr double kCloseMargin = 36;  // from the safe area's corner to the control's centre
constexpr double kCloseHitSize = 64;

bool endsWith(const std::string& s, const std::string& suffix) {
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

bool touchHandled(const TouchEvent&) { return true; }
bool tapHandled(const TapEvent&) { return true; }

}  // namespace

HouseAdNetwork::HouseAdNetwork(Display& display, Events& events, Timers& timers, Random& random)
    : display_(display), events_(events), timers_(timers), random_(random), self_(std::make_shared<HouseAdNetwork*>(this)) {
    findBanners();
}

// The key listener captures this, so it has to be removed before the object goes.
HouseAdNetwork::~HouseAdNetwork() { takeOff(); }

// Each part is checked and then cleared, so calling this with no ad up, or twice, does nothing.
void HouseAdNetwork::takeOff() {
    if (DisplayObject* layer = layer_.get()) layer->removeSelf();
    layer_.reset();
    if (backKey_) events_.removeKeyListener(backKey_);
    backKey_ = 0;
}

void HouseAdNetwork::findBanners() {
    std::error_code ec;
    // A missing folder sets ec and the loop never starts. banners_ then stays empty and the ad
    // shows the drawn placeholder.
    std::filesystem::directory_iterator it(display_.assetPath(kBannerDir), ec);
    for (; !ec && it != std::filesystem::directory_iterator(); it.increment(ec)) {
        std::string file = it->path().filename().string();
        if (endsWith(file, kBannerSuffix)) banners_.push_back(std::string(kBannerDir) + "/" + file);
    }
    // Directory order is unspecified; sorting makes a given random index mean the same banner
    // wherever the files are the same.
    std::sort(banners_.begin(), banners_.end());
}

void HouseAdNetwork::report(const std::string& phase, const std::string& type) {
    // The timer may fire after this object is gone. The weak pointer then fails to lock, and the
    // report is dropped. The listener is looked up at that moment too, so a report still waiting
    // goes to whichever one the latest init set.
    std::weak_ptr<HouseAdNetwork*> weak = self_;
    timers_.performWithDelay(0, [weak, phase, type] {
        auto self = weak.lock();
        if (!self || !(*self)->listener_) return;
        (*self)->listener_(AdEvent{kEventName, "", phase, type, false});
    });
}

void HouseAdNetwork::init(AdListener listener, const AdInitOptions&) {
    listener_ = std::move(listener);
    started_ = true;
    report("init", "");
}

void HouseAdNetwork::loadInterstitial(const InterstitialRequest&) {
    if (!started_ || layer_) return;
    if (!loaded_) {
        banner_.clear();
        // The browser build's banners arrive after start-up: looked for again.
        if (banners_.empty()) findBanners();
        if (!banners_.empty())
            banner_ = banners_[static_cast<size_t>(random_.integer(0, static_cast<long long>(banners_.size()) - 1))];
        loaded_ = true;
    }
    report("loaded");
}

void HouseAdNetwork::showInterstitial() {
    if (!loaded_ || layer_) return;
    // One load pays for one show; the next ad needs another loadInterstitial.
    loaded_ = false;
    const ContentMetrics& m = display_.metrics();
    Ref<Group> layer = display_.newGroup(display_.systemLayer());
    layer->name = "houseAd";
    buildBackdrop(*layer, m);
    buildBanner(*layer, m);
    buildCloseControl(*layer, m);
    layer_ = layer;
    // Asked before the game's own key handler while the ad is up.
    backKey_ = events_.addKeyListener([this](const KeyEvent& key) {
        // Other keys pass on to the game. Both the press and the release of "back" are consumed,
        // and the release closes the ad.
        if (key.keyName != "back") return false;
        if (key.phase == KeyPhase::Up) close();
        return true;
    });
    // A phone's interstitial takes over the screen and suspends the app
    // until it is closed; the house ad does the same.
    events_.injectSystem(SystemEvent::ApplicationSuspend);
    report("displayed");
}

void HouseAdNetwork::close() {
    // The close control and the back key both end here. The check keeps a second call from sending
    // another resume for the same suspend.
    if (!layer_) return;
    // Comes before the resume, so code reacting to that event finds no ad up and can load the next
    // one.
    takeOff();
    events_.injectSystem(SystemEvent::ApplicationResume);
    report("closed");
}

// Covers the whole screen and swallows every touch and tap that misses the
// close control, so nothing below reacts while the ad is up.
void HouseAdNetwork::buildBackdrop(Group& layer, const ContentMetrics& m) {
    // Shapes are placed by their centre, hence the half sizes: an origin of -20 and a width of 360
    // put the centre at 160 and cover -20 to 340.
    double w = m.actualContentWidth, h = m.actualContentHeight;
    Ref<Rect> back = display_.newRect(layer, m.screenOriginX + w / 2, m.screenOriginY + h / 2, w, h);
    back->fill = {0.04f, 0.05f, 0.08f, 0.94f};
    back->isHitTestable = true;
    back->onTouch = touchHandled;
    back->onTap = tapHandled;
}

void HouseAdNetwork::buildBanner(Group& layer, const ContentMetrics& m) {
    // At most 440 wide, with at least 20 left free on each side: a 320-wide screen gives 280 by
    // 105, and from 480 upwards it is 440 by 165.
    double w = std::min(kBannerW * 1.1, m.actualContentWidth - 40);
    double h = w * kBannerH / kBannerW;
    double cx = m.screenOriginX + m.actualContentWidth / 2;
    double cy = m.screenOriginY + m.actualContentHeight / 2;
    if (!banner_.empty()) {
        // If no image comes back, control falls through to the placeholder, so the ad still has a
        // card.
        if (Ref<Image> image = display_.newImageRect(layer, banner_, w, h)) {
            image->x = cx;
            image->y = cy;
            image->name = banner_;
            return;
        }
    }
    buildPlaceholder(layer, cx, cy, w, h);
}

// A drawn card for builds without the banner files: a framed panel with a
// row of pegs.
void HouseAdNetwork::buildPlaceholder(Group& layer, double cx, double cy, double w, double h) {
    Ref<Rect> card = display_.newRect(layer, cx, cy, w, h);
    card->name = "placeholder";
    card->fill = {0.16f, 0.22f, 0.34f, 1};
    card->stroke = {0.85f, 0.78f, 0.52f, 1};
    card->strokeWidth = 4;
    constexpr int kPegs = 5;
    for (int i = 0; i < kPegs; ++i) {
        // Spreads the pegs evenly around the centre. A card 300 wide has a step of 50, so they sit
        // at -100, -50, 0, 50 and 100, clear of the edges at 150 either way.
        double px = cx + (i - (kPegs - 1) / 2.0) * w / (kPegs + 1);
        Ref<Circle> peg = display_.newCircle(layer, px, cy, h / 8);
        peg->fill = i % 2 ? Color{0.95f, 0.55f, 0.25f, 1} : Color{0.35f, 0.75f, 0.85f, 1};
    }
}

// A round control with a cross, at the top right of the safe area. It acts
// on release over it, as every button of the game does.
void HouseAdNetwork::buildCloseControl(Group& layer, const ContentMetrics& m) {
    closeX_ = m.safeX + m.safeWidth - kCloseMargin;
    closeY_ = m.safeY + kCloseMargin;
    Ref<Group> control = display_.newGroup(layer);
    control->name = "close";
    control->x = closeX_;
    control->y = closeY_;
    Ref<Circle> disc = display_.newCircle(*control, 0, 0, kCloseRadius);
    disc->fill = {0.2f, 0.2f, 0.22f, 1};
    disc->stroke = {1, 1, 1, 1};
    disc->strokeWidth = 2;
    for (double angle : {45.0, -45.0}) {
        Ref<Rect> bar = display_.newRect(*control, 0, 0, kCloseRadius * 1.3, 3);
        bar->rotation = angle;
    }
    // The touch area is larger than the disc, reaching 32 from the centre against 18, and still
    // ends 4 inside the safe area's edges. It is not drawn, so it must be marked hit-testable to
    // receive touches.
    Ref<Rect> hit = display_.newRect(*control, 0, 0, kCloseHitSize, kCloseHitSize);
    hit->isVisible = false;
    hit->isHitTestable = true;
    Rect* hitArea = hit.get();
    hit->onTouch = [this, hitArea](const TouchEvent& e) {
        // A finger that slides off before lifting does not close the ad, but the touch is consumed
        // all the same.
        if (e.phase == TouchPhase::Ended && hitArea->hitTest(e.x, e.y)) close();
        return true;
    };
    hit->onTap = tapHandled;
}

}  // namespace plat
