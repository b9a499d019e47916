/*
 * Shows a column of banners that scrolls with the finger, each opening its link when tapped.
 * createScene() fills the scroll group, measures it for the limits and then adds the drag surface
 * and the back button. The surface listens from enterScene() to exitScene(), and drag() turns its
 * touches into the group's y between minY_ and maxY_. Both ways out, the button and the back key,
 * end in leave(), which picks a scene that exists.
 */
#include "scene/MoreGames.h"

#include <algorithm>

#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/ScrollLimit.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "platform/Engine.h"
#include "promo/Promo.h"

namespace {

constexpr double kSpinnerAlpha = 0.1;
constexpr double kFirstBannerY = 135;
constexpr double kTitleY = 36, kTitleSize = 36;
constexpr double kBottomRoom = 80;
constexpr double kBackX = 40, kBackFromBottom = 40;
constexpr double kTabletAspect = 1.5;

void trace(const char* message) {
    if (UTL) UTL->trace("MOG", message);
}

}  // namespace

MoreGames::Geometry MoreGames::geometryFor(double pixelAspect) {
    // Both layouts leave a gap of 20 between banners: 140 - 120 on the squatter displays and 170 -
    // 150 on the others.
    if (pixelAspect < kTabletAspect) return {320, 120, 140};
    return {400, 150, 170};
}

void MoreGames::createScene(const SceneEvent& event) {
    trace("createScene()");
    if (event.params.is_object()) {
        auto it = event.params.find("backSceneName");
        // A missing, empty or non-string name is passed over, and backSceneName_ keeps the value
        // it had.
        if (it != event.params.end() && it->is_string() && !it->get<std::string>().empty())
            backSceneName_ = it->get<std::string>();
    }
    plat::Engine* e = plat::engine();
    plat::Group* parent = view.get();
    if (!e || !parent) return;
    background_ = newMenuBackground(e->display(), *parent);
    spinner_ = std::make_unique<Spinner>(*parent, kSpinnerAlpha);
    createScrollGroup(*parent, Promo().adSpecs());
    // Has to follow createScrollGroup(), because the limits come from the group's height with the
    // title and the banners in it.
    computeLimits();
    createUi(*parent);
}

void MoreGames::createScrollGroup(plat::Group& parent, const std::vector<AdSpec>& specs) {
    plat::Display& display = plat::engine()->display();
    scrollGroup_ = display.newGroup(parent);
    plat::Group* group = scrollGroup_.get();
    if (!group) return;
    const ScreenArea s = measuredScreenArea(display);
    group->y = measuredSafeArea(display).minY;  // the title and the first banner clear of a notch
    title_ = GameUI::newUiText(*group, TITLE, s.centerX, kTitleY, kTitleSize);
    if (plat::Text* t = title_.get()) t->fill = {1, 1, 1, 1};

    const Geometry g = geometryFor(devicePixelAspect(display));
    for (std::size_t i = 0; i < specs.size(); ++i) {
        plat::Ref<plat::Image> banner = display.newImageRect(*group, specs[i].filename, g.bannerW, g.bannerH);
        plat::Image* b = banner.get();
        if (!b) continue;  // a missing banner leaves its place empty
        b->x = s.centerX;
        // The place follows from the index in specs, not from the number of banners loaded. With a
        // spacing of 170 the third one is centred at 135 + 2 * 170 = 475, whether or not the
        // second could be made.
        b->y = kFirstBannerY + static_cast<double>(i) * g.spacing;
        // The address is copied into the handler, which outlives specs: createScene() gets the
        // list from a temporary Promo.
        b->onTap = [url = specs[i].url](const plat::TapEvent&) {
            // The platform decides what opens the link; the game stays here.
            if (plat::Engine* e = plat::engine()) e->native().openURL(url);
            return true;
        };
        banners_.push_back(banner);
    }
}

// The top of the list at the top of the safe area, down to the last banner
// about 80 above the safe area's bottom edge; a short list does not move.
void MoreGames::computeLimits() {
    plat::Group* group = scrollGroup_.get();
    if (!group) return;
    const ScreenArea safe = measuredSafeArea(plat::engine()->display());
    const double height = group->height();
    maxY_ = safe.minY;
    // The 80 of extra room counts as part of the list's height. drag() hands both limits to
    // std::clamp, which requires that minY_ is not above maxY_.
    minY_ = lowestScrollY(height + kBottomRoom, safe.minY, safe.maxY - safe.minY);
}

void MoreGames::createUi(plat::Group& parent) {
    plat::Display& display = plat::engine()->display();
    uiGroup_ = display.newGroup(parent);
    plat::Group* ui = uiGroup_.get();
    if (!ui) return;
    const ScreenArea s = measuredScreenArea(display);
    dragSurface_ = display.newRect(*ui, s.centerX, s.centerY, s.width, s.height);
    if (plat::Rect* surface = dragSurface_.get()) {
        // Not drawn, but still open to touches because it is marked hit-testable.
        surface->isVisible = false;
        surface->isHitTestable = true;
    }
    if (GUI)
        back_ = GUI->makeButton(*ui, "back64", kBackX, measuredSafeArea(display).maxY - kBackFromBottom,
                                [this](const plat::TouchEvent&) { leave(backSceneName_); });
}

void MoreGames::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void MoreGames::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
    if (plat::Rect* surface = dragSurface_.get())
        surface->onTouch = [this](const plat::TouchEvent& event) { return drag(event); };
}

void MoreGames::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
    if (plat::Rect* surface = dragSurface_.get()) surface->onTouch = nullptr;
    // Forgets the drag in progress, so that a later entry does not start from an old position.
    dragStartY_.reset();
}

void MoreGames::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopFrames();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    if (GUI) GUI->destroyButton(back_);
    back_.reset();
    for (const plat::Ref<plat::Image>& banner : banners_) {
        if (plat::Image* b = banner.get()) {
            b->onTap = nullptr;
            b->removeSelf();
        }
    }
    banners_.clear();
    // The surface and the title go before the groups that hold them. The null check covers a scene
    // that was never fully built.
    for (plat::DisplayObject* o : {static_cast<plat::DisplayObject*>(dragSurface_.get()),
                                   static_cast<plat::DisplayObject*>(title_.get()),
                                   static_cast<plat::DisplayObject*>(scrollGroup_.get()),
                                   static_cast<plat::DisplayObject*>(uiGroup_.get()), background_.get()})
        if (o) o->removeSelf();
    dragSurface_.reset();
    title_.reset();
    scrollGroup_.reset();
    uiGroup_.reset();
    background_.reset();
}

// Moves the list with the finger, within the limits; never consumes the
// touch, so taps on the banners below still arrive.
bool MoreGames::drag(const plat::TouchEvent& event) {
    plat::Group* group = scrollGroup_.get();
    if (!group) return false;
    if (event.phase == plat::TouchPhase::Began) {
        dragStartY_ = group->y;
    } else if (event.phase == plat::TouchPhase::Moved) {
        // A move can arrive without its touch-down, when the finger was already on the screen as
        // listening began; the drag then starts from the group's present y.
        if (!dragStartY_) dragStartY_ = group->y;
        // Measured from the touch-down, not from the last move. With limits of -200 and 0 and a
        // start at 0, a finger 250 up gives -200, and coming back to 220 up still gives -200: the
        // list moves again only once the finger is less than 200 up.
        group->y = std::clamp(*dragStartY_ + (event.y - event.yStart), minY_, maxY_);
    }
    return false;
}

bool MoreGames::onBackKeyPress() {
    if (sceneChangeRunning()) return true;
    // The back key goes to DEFAULT_BACK even when the scene was opened with another backSceneName;
    // only the button uses that name.
    leave(DEFAULT_BACK);
    return true;
}

// A name that is not a scene, or is this one, goes back to the info screen.
void MoreGames::leave(const std::string& scene) {
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    if (!storyboard) return;
    std::string target = scene;
    if (target == name || !storyboard->hasScene(target)) target = DEFAULT_BACK;
    // Checked again because the fallback may itself be absent or be this scene; then the screen
    // stays, though its animations have been cancelled.
    if (target == name || !storyboard->hasScene(target)) return;
    storyboard->gotoScene(target, {.effect = "fadeOver", .time = 200});
}

void MoreGames::onFrame() {
    ++frameCount_;
    if (spinner_) spinner_->update();
}

void MoreGames::stopFrames() {
    // Zero means no listener, so willEnterScene(), exitScene() and destroyScene() can each call
    // this without knowing whether one is running.
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
