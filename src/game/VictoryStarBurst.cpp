/*
 * Forwards each burst to Actors with the bound group and list.
 */
#include "game/VictoryStarBurst.h"

#include "game/Actors.h"

void VictoryStarBurst::createVictoryStars(double x, double y, int nstars) {
    Actors::createVictoryStars(group_, x, y, actors_, nstars);
}
