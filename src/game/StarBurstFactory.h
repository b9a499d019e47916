#pragma once
// Starts victory stars at a point of the board. The effects code binds the
// layer and the actor list the stars go into; the board only says where and
// how many.
class StarBurstFactory {
public:
    virtual ~StarBurstFactory() = default;
    virtual void createVictoryStars(double x, double y, int nstars) = 0;
};
