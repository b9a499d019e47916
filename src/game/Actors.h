#pragma once
// Actors: the factory of the victory stars that burst from the empty holes
// at the end of a good game.
#include "platform/Display.h"

class ActorList;

class Actors {
public:
    // nstars stars around (x, y) of `group`, added to the list. Nothing
    // without the UI sheet.
    static void createVictoryStars(plat::Group& group, double x, double y, ActorList& actorList, int nstars);
    static void createVictoryStar(plat::Group& group, double x, double y, ActorList& actorList);
};
