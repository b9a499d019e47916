/*
 * Shows a still picture for a few frames, lets the preload run behind it, then hands over to play
 * or to the title. createScene() takes the start-up choices from the event's params, and a frame
 * listener then drives the rest by count. The preload falls on one frame and the departure on the
 * next, so the picture is up before the heavy work begins. leave() picks the next scene, with
 * openLink() deciding whether a linked game can be played.
 */
#include "scene/Splash.h"

#include "core/GameLink.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/BoardLayouts.h"
#include "game/Implementation.h"
#include "game/Preloader.h"
#include "platform/Engine.h"

namespace {

void trace(const char* message) {
    if (UTL) UTL->trace("SPL", message);
}

}  // namespace

void Splash::createScene(const SceneEvent& event) {
    trace("createScene()");
    if (auto it = event.params.find("board"); event.params.is_object() && it != event.params.end() && it->is_string())
        board_ = it->get<std::string>();
    // Params that are no object leave link_ and start_ as they were, which on a fresh scene means
    // a plain start.
    if (event.params.is_object()) {
        link_ = event.params.value("link", false) == true;
        if (auto it = event.params.find("start"); it != event.params.end() && it->is_string())
            start_ = it->get<std::string>();
    }
    if (storyboard) storyboard->removeAll();
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    // A missing picture is skipped: the splash still preloads and moves on.
    splashImage_ = e->display().newImage(*view, "images/splash.jpg");
    if (plat::Image* image = splashImage_.get()) {
        const plat::ContentMetrics& m = e->display().metrics();
        image->x = m.contentCenterX;
        image->y = m.contentCenterY;
    }
}

void Splash::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
}

void Splash::enterScene(const SceneEvent&) {
    trace("enterScene()");
    // Dropping an earlier listener first keeps one count a frame; two listeners would reach the
    // leaving frame in half the time.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Splash::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
}

void Splash::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    if (plat::Image* image = splashImage_.get()) image->removeSelf();
    splashImage_.reset();
}

void Splash::onFrame() {
    ++frameCount_;
    if (frameCount_ == kPreloadFrame && Preloader) {
        // A linked board is not passed on here: openLink() pins it instead, so the player's own
        // choice stays as it was.
        if (!link_) Preloader->startBoard = board_;
        Preloader->preload();
    }
    if (frameCount_ == kLeaveFrame) {
        stopFrames();
        leave();
    }
}

void Splash::leave() {
    if (!storyboard) return;
    if (link_ && openLink()) {
        storyboard->gotoScene("scene.Play", {.effect = "fadeOver", .time = 200});
        return;
    }
    // A failed link stops here. Falling through would store the linked board as the player's
    // layout.
    if (link_) {
        storyboard->gotoScene("scene.Title", {.effect = "crossFade", .time = kLeaveTimeMs});
        return;
    }
    if (!board_.empty() && USR && USR->data) {
        if (USR->data->layout != board_) {  // the start-up save already chose it
            USR->data->layout = board_;
            USR->save();
        }
        storyboard->gotoScene("scene.Play", {.effect = "fadeOver", .time = 200});
        return;
    }
    storyboard->gotoScene("scene.Title", {.effect = "crossFade", .time = kLeaveTimeMs});
}

namespace {
// A value from a link as the console shows it: printable characters only and
// not too long, so an address cannot write lines of its own.
std::string shown(const std::string& value) {
    constexpr std::size_t kMax = 40;
    std::string out;
    for (char c : value.substr(0, kMax)) out += c >= ' ' && c <= '~' ? c : '?';
    return value.size() > kMax ? out + "..." : out;
}
}  // namespace

bool Splash::openLink() {
    const BoardLayout* layout = BoardLayouts::byKey(board_);
    const GameLink link{board_, start_};
    if (!layout) {
        consoleLine("LNK the link names no board '" + shown(board_) + "': the title instead");
        return false;
    }
    std::optional<int> hole = link.hole();
    // An empty start_ passes; a given one must yield a hole no higher than n. On a board of 33
    // holes, 40 is refused.
    if (!start_.empty() && (!hole || *hole > layout->n)) {
        consoleLine("LNK board " + board_ + " has no hole '" + shown(start_) + "': the title instead");
        return false;
    }
    // No hole in the link: the board with the starting-hole option.
    if (Game) Game->pinStart({layout->key, hole.value_or(0)});
    if (UTL) UTL->trace("LNK", "opening " + layout->key + " hole " + std::to_string(hole.value_or(0)));
    return true;
}

void Splash::stopFrames() {
    // Zero means no listener, so repeated calls do nothing more.
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
