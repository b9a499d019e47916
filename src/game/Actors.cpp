/*
 * Creates the victory stars and hands them over to an actor list. Each star is a sprite set at a
 * random point around a centre and tinted at random, then wrapped in a VictoryStar that carries
 * its speed, spin and start delay. Without an engine, a cache manager, its sheet or its star
 * frames, nothing is created.
 */
#include "game/Actors.h"

#include <cmath>
#include <memory>

#include "core/ActorList.h"
#include "core/CacheManager.h"
#include "core/Utility.h"
#include "game/VictoryStar.h"
#include "platform/Engine.h"

namespace {

constexpr double kFullTurn = 6.28318531;

double randomReal(double lo, double hi) {
    // The fallback uses the engine without a check, so callers must know that one exists;
    // createVictoryStar tests for it first.
    if (UTL) return UTL->drandom(lo, hi);
    return lo + plat::engine()->random().real() * (hi - lo);
}

long long randomWhole(long long lo, long long hi) {
    if (UTL) return UTL->random().integer(lo, hi);
    return plat::engine()->random().integer(lo, hi);
}

}  // namespace

void Actors::createVictoryStars(plat::Group& group, double x, double y, ActorList& actorList, int nstars) {
    for (int i = 0; i < nstars; ++i) createVictoryStar(group, x, y, actorList);
}

void Actors::createVictoryStar(plat::Group& group, double x, double y, ActorList& actorList) {
    plat::Engine* e = plat::engine();
    if (!e || !CSH || !CSH->uiSheet || CSH->bigstarSpriteSpec.frames.empty()) return;
    auto sprite = e->display().newSprite(group, CSH->uiSheet, {CSH->bigstarSpriteSpec});
    auto* s = sprite.get();
    if (!s) return;

    double theta = randomReal(0, kFullTurn);
    // The start lies on an ellipse, and the speed set below is half this offset, so a star flies
    // away from the centre: at theta 0 it starts at x + 10 with vx 5 and vy 0.
    double dx = 10 * std::cos(theta), dy = 15 * std::sin(theta);
    s->setFrame(1);
    s->x = x + dx;
    s->y = y + dy;
    s->xScale = s->yScale = VictoryStar::BASE_SCALE;
    s->additive = true;
    double h = randomReal(0, 360), sat = randomReal(0.5, 0.8), v = randomReal(0.5, 0.8);
    RGB rgb = Utility::HSV2RGB(h, sat, v);
    s->fill = plat::Color{static_cast<float>(rgb[0]), static_cast<float>(rgb[1]), static_cast<float>(rgb[2]), 1};
    s->alpha = 1;

    auto star = std::make_unique<VictoryStar>(sprite);
    star->vx = 0.5 * dx;
    star->vy = 0.5 * dy;
    star->drot = randomReal(-5, 5);
    star->delay = static_cast<int>(randomWhole(1, 30));
    // Hidden until its first frame runs, so it never shows before its delay.
    s->isVisible = false;
    actorList.addActor(std::move(star));
}
