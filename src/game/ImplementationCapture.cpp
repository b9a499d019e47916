// The game controller's picture of the finished board, taken as the game
// ends and saved for the game-over overlay and sharing.
#include "game/Implementation.h"

#include "core/MeasuredScreen.h"
#include "platform/Engine.h"

void Implementation::removeCapture() {
    if (plat::Image* c = capture_.get()) c->removeSelf();
    capture_.reset();
}

void Implementation::captureEndGameImage() {
    trace("capture() begin");
    removeCapture();
    if (plat::Group* layer = foreLayer.get()) {
        capture_ = plat::engine()->display().captureScreen(*layer);
        if (plat::Image* c = capture_.get()) c->isVisible = false;
    }
    trace("capture() end");
}

void Implementation::saveEndGameImage() {
    trace("capsave() begin");
    if (plat::Image* c = capture_.get(); c && c->w > 0) {
        const ScreenArea s = measuredScreenArea();
        c->x = s.centerX, c->y = s.centerY;
        c->h = c->h * 480 / c->w;
        c->w = 480;
        c->isVisible = true;
        plat::Engine* e = plat::engine();
        e->display().save(*c, e->files().path(CAPTURE_FILE, plat::BaseDir::Temporary), 70);
        c->isVisible = false;
    }
    trace("capsave() end");
}
