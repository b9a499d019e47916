/*
 * Shows a modal colour picker for the background tint. currentHSV_ holds the picked colour: a
 * touch on the surface changes it, and the next active frame converts it to RGB, writes it to the
 * user data, calls onChange and moves the markers. The tint therefore changes while the finger
 * moves, but it is saved in close(), which the close button and the back key share.
 */
#include "dialog/Palette.h"

#include <algorithm>

#include "core/GameUI.h"
#include "core/PanelLook.h"
#include "core/PauseManager.h"
#include "core/Screen.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

namespace {

// The y values count from the screen's centre: the panel reaches 230 up and down, with the title
// 185 above the centre and the close button 190 below it.
constexpr double kPanelWidth = 240, kPanelHeight = 460;
constexpr double kTitleY = -185, kTitleSize = 34;
constexpr double kCloseY = 190, kCloseSize = 32;
constexpr double kDarkenerWidth = 118, kDarkenerHeight = 278, kDarkenerY = -16;
constexpr double kThumbVFromBottom = 16;

struct Centre {
    double x, y, width, height;
};

// Without a screen object the engine's content size is used, so in that case the engine must
// exist.
Centre screenCentre() {
    if (screen) return {screen->centerX, screen->centerY, screen->width, screen->height};
    const plat::ContentMetrics& m = plat::engine()->display().metrics();
    return {m.contentWidth / 2, m.contentHeight / 2, m.contentWidth, m.contentHeight};
}

// Starts at the screen's centre; a caller that wants another place moves it afterwards, as
// createSurface does with the darkener. A grey of 0 is black and 1 is white.
plat::Ref<plat::Rect> newGreyRect(plat::Group& parent, double w, double h, double grey, double alpha = 1) {
    const Centre c = screenCentre();
    plat::Ref<plat::Rect> r = plat::engine()->display().newRect(parent, c.x, c.y, w, h);
    if (plat::Rect* rect = r.get()) {
        rect->x = c.x;
        rect->y = c.y;
        const float g = static_cast<float>(grey);
        rect->fill = {g, g, g, static_cast<float>(alpha)};
    }
    return r;
}

}  // namespace

void Palette::trace(const char* message) {
    if (UTL) UTL->trace(TAG, message);
}

// ---- building ----

void Palette::createScene(const SceneEvent&) {
    trace("createScene()");
    if (!plat::engine() || !view) return;
    group_ = plat::engine()->display().newGroup(*view);
    plat::Group* g = group_.get();
    if (!g) return;
    g->alpha = GROUP_ALPHA;
    // The backdrop in here has to be made before the surface and the buttons: lying over them, it
    // would swallow their touches.
    createFrame(*g);
    createSurface(*g);
    // Without user data currentRGB_ keeps its initial value. The HSV form is derived next, because
    // placeMarkers reads that and not the RGB.
    if (USR && USR->data) currentRGB_ = Utility::copyTable(USR->data->backgroundTint);
    currentHSV_ = Utility::RGB2HSV(currentRGB_[0], currentRGB_[1], currentRGB_[2]);
    placeMarkers();
}

void Palette::createFrame(plat::Group& parent) {
    const Centre c = screenCentre();
    // Clear, but it keeps touches from reaching the screen below.
    backdrop_ = newGreyRect(parent, c.width, c.height, 0, 0);
    if (plat::Rect* b = backdrop_.get()) b->onTouch = [](const plat::TouchEvent&) { return true; };
    panel_ = panellook::newPanel(parent, c.x, c.y, kPanelWidth, kPanelHeight, {.backed = true});
    if (GUI) {
        title_ = GUI->newShadowText(parent, c.x, c.y + kTitleY, "PALETTE", GameUI::uiFontName, kTitleSize,
                                    plat::TextAlign::Center, {1, 1, 1, 1}, {0, 0, 0, 0.5f});
        close_ = GUI->makeButton(parent, "close64", c.x, c.y + kCloseY,
                                 [this](const plat::TouchEvent&) { onClosePress(); });
        if (Button* b = close_.get())
            if (auto* img = dynamic_cast<plat::Image*>(b->object().get())) img->w = img->h = kCloseSize;
    }
}

void Palette::createSurface(plat::Group& parent) {
    sheet_ = CacheManager::loadPaletteSheet();
    const Centre c = screenCentre();
    surface_ = newSheetImage(parent, "garage_palette");
    if (plat::Image* s = surface_.get()) {
        s->x = c.x;
        s->y = c.y;
        s->alpha = SURFACE_ALPHA;
        s->onTouch = [this](const plat::TouchEvent& e) { return onSurfaceTouch(e); };
    }
    // Opaque black, dimmed through its alpha, which is 1 minus the brightness: a brightness of
    // 0.25 gives 0.75, and full brightness hides it.
    darkener_ = newGreyRect(parent, kDarkenerWidth, kDarkenerHeight, 0);
    if (plat::Rect* d = darkener_.get()) d->y = c.y + kDarkenerY;
    // Made after the darkener, so the markers are not dimmed with the field.
    thumbHS_ = newSheetImage(parent, "garage_thumbhs");
    thumbV_ = newSheetImage(parent, "garage_thumbv");
}

plat::Ref<plat::Image> Palette::newSheetImage(plat::Group& parent, const char* frame) {
    if (!sheet_.sheet) return {};
    const auto index = sheet_.info.getFrameIndex(frame);
    if (!index) return {};
    return plat::engine()->display().newImage(parent, sheet_.sheet, *index);
}

// ---- the colour ----

HSV Palette::applyPoint(HSV hsv, double x, double y) {
    x = std::clamp(x, 0.0, SURFACE_WIDTH);
    // The surface has two zones. In the field, y gives the hue and x the saturation: halfway down
    // is hue 180, and the left edge is saturation 1, the right edge 0. Below the field x gives the
    // brightness, while hue and saturation stay as they were.
    if (y <= FIELD_HEIGHT) {
        hsv[0] = std::clamp(y, 0.0, FIELD_HEIGHT) / FIELD_HEIGHT * 360;
        hsv[1] = 1 - x / SURFACE_WIDTH;
    } else {
        hsv[2] = x / SURFACE_WIDTH;
    }
    return hsv;
}

bool Palette::onSurfaceTouch(const plat::TouchEvent& event) {
    plat::Image* s = surface_.get();
    plat::Engine* e = plat::engine();
    if (!s || !e) return false;
    double lx = 0, ly = 0;
    s->contentToLocal(event.x, event.y, lx, ly);
    // The local point counts from the anchor, but applyPoint expects it from the top left corner.
    // With an anchor of 0.5 and a width of 100, a local x of -50 becomes 0.
    const double x = lx + s->anchorX * s->w, y = ly + s->anchorY * s->h;
    const bool inside = x >= 0 && x <= s->w && y >= 0 && y <= s->h;
    switch (event.phase) {
        case plat::TouchPhase::Began:
            // With the focus set, the surface goes on receiving this touch after the finger has
            // left it, which lets the Moved case notice that.
            e->events().setFocus(surface_);
            break;
        case plat::TouchPhase::Moved:
            // Sliding off the surface ends the drag and keeps the last colour picked inside.
            if (!inside) {
                e->events().setFocus({});
                return true;
            }
            break;
        case plat::TouchPhase::Ended:
        case plat::TouchPhase::Cancelled:
            e->events().setFocus({});
            return true;
    }
    currentHSV_ = applyPoint(currentHSV_, x, y);
    // The touch leaves just a mark; onFrame does the work, so several moves within one frame cost
    // a single update.
    updateColorOnEnterFrame_ = true;
    return true;
}

void Palette::onFrame() {
    // While the app is inactive the mark stays set, and the colour is applied on the first active
    // frame.
    if (PAU && !PAU->isAppActive) return;
    ++frameCount_;
    if (updateColorOnEnterFrame_) applyColor();
}

void Palette::applyColor() {
    if (plat::Rect* d = darkener_.get()) d->alpha = 1 - currentHSV_[2];
    currentRGB_ = Utility::HSV2RGB(currentHSV_[0], currentHSV_[1], currentHSV_[2]);
    // Written before onChange runs, so a listener that reads the user data finds the new tint.
    if (USR && USR->data) USR->data->backgroundTint = Utility::copyTable(currentRGB_);
    if (onChange) onChange();
    placeMarkers();
    updateColorOnEnterFrame_ = false;
}

// The reverse of applyPoint: saturation 0.25 puts the marker at three quarters of the width, and
// hue 90 a quarter of the way down the field. The brightness marker moves in x alone.
void Palette::placeMarkers() {
    const plat::Image* s = surface_.get();
    if (!s) return;
    const double left = s->x - s->w * s->anchorX, top = s->y - s->h * s->anchorY;
    if (plat::Image* hs = thumbHS_.get()) {
        hs->x = left + (1 - currentHSV_[1]) * SURFACE_WIDTH;
        hs->y = top + currentHSV_[0] / 360 * FIELD_HEIGHT;
    }
    if (plat::Image* v = thumbV_.get()) {
        v->x = left + currentHSV_[2] * SURFACE_WIDTH;
        v->y = top + SURFACE_HEIGHT - kThumbVFromBottom;
    }
    if (plat::Rect* d = darkener_.get()) d->alpha = 1 - currentHSV_[2];
}

// ---- closing ----

void Palette::onClosePress() {
    trace("onClosePress");
    close();
}

// The back key closes the dialog as the close button does.
bool Palette::onBackKeyPress() {
    trace("onBackKeyPress");
    close();
    return true;
}

// The picked tint is saved as the dialog closes, whichever way.
void Palette::close() {
    // closing_ lets one call through, so pressing close and then the back key saves and hides the
    // overlay once.
    if (closing_ || !storyboard) return;
    closing_ = true;
    // Comes before hideOverlay so that it cannot cancel transitions started for the closing fade.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    if (USR) USR->save();
    storyboard->hideOverlay({.effect = "fade", .time = CLOSE_MS});
}

// ---- life ----

void Palette::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Palette::enterScene(const SceneEvent&) { trace("enterScene()"); }

void Palette::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
}

void Palette::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopFrames();
    if (GUI) GUI->destroyButton(close_);
    close_.reset();
    if (title_) title_->destroy();
    title_.reset();
    // The parts are removed before the panel and the group that holds them, and the sheet is let
    // go after the images drawn from it.
    for (plat::Ref<plat::Image>* img : {&surface_, &thumbHS_, &thumbV_}) {
        if (plat::Image* i = img->get()) i->removeSelf();
        img->reset();
    }
    for (plat::Ref<plat::Rect>* r : {&darkener_, &backdrop_}) {
        if (plat::Rect* rect = r->get()) rect->removeSelf();
        r->reset();
    }
    if (plat::Group* p = panel_.get()) p->removeSelf();
    panel_.reset();
    if (plat::Group* g = group_.get()) g->removeSelf();
    group_.reset();
    sheet_ = {};
    // Lets go of the caller's function, so it is not kept or called once the dialog is gone.
    onChange = nullptr;
    if (UTL) UTL->debugGroupContents(view.get(), TAG);
}

void Palette::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
