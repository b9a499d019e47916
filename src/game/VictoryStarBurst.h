#pragma once
// Binds the victory stars to the play screen's effects group and actor list,
// so the board only says where the stars start and how many.
#include "game/StarBurstFactory.h"
#include "platform/Display.h"

class ActorList;

class VictoryStarBurst : public StarBurstFactory {
public:
    VictoryStarBurst(plat::Group& group, ActorList& actorList) : group_(group), actors_(actorList) {}
    void createVictoryStars(double x, double y, int nstars) override;

private:
    plat::Group& group_;
    ActorList& actors_;
};
