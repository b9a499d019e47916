#pragma once
// One star of a victory burst: waits hidden for its delay, then flies
// outwards, curving downwards, growing, turning and fading, and dies after
// its 31st moving frame.
#include "core/Actor.h"

class VictoryStar : public Actor {
public:
    static constexpr double GRAVITY = 0.2;
    static constexpr double FADE = 0.95;
    static constexpr double BASE_SCALE = 0.5;
    static constexpr double GROWTH = 0.2;
    static constexpr int LIFETIME = 30;

    explicit VictoryStar(plat::Ref<plat::DisplayObject> obj) : Actor(std::move(obj)) {}

    void update() override;

    double vx = 0, vy = 0;
    double ay = GRAVITY;
    double drot = 0;
    int delay = 0;
};
