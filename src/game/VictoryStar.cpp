/*
 * Advances one star by a frame, first counting down its delay, then moving it.
 */
#include "game/VictoryStar.h"

#include <algorithm>

void VictoryStar::update() {
    auto* o = object.get();
    if (!o) {
        alive = false;
        return;
    }
    // With a delay of 3, the third call shows the star unmoved and the fourth moves it.
    if (delay > 0) {
        o->isVisible = false;
        --delay;
        if (delay == 0) o->isVisible = true;
        return;
    }
    o->alpha = std::max(0.0, o->alpha * FADE);
    o->x += vx;
    o->y += vy;
    vy += ay;
    o->rotation += drot;
    if (o->rotation < 0) o->rotation += 360;
    if (o->rotation > 360) o->rotation -= 360;
    ++age;
    o->xScale = o->yScale = BASE_SCALE + GROWTH * age;
    if (age > LIFETIME) alive = false;
}
