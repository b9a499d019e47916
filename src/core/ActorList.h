#pragma once
// A keyed list of actors, advanced once a frame by its owner. Keys are the
// decimal text of a counter that starts at 0 for each list.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "core/Actor.h"

class ActorList {
public:
    ActorList() = default;
    ~ActorList();
    ActorList(const ActorList&) = delete;
    ActorList& operator=(const ActorList&) = delete;

    static std::unique_ptr<ActorList> create() { return std::make_unique<ActorList>(); }

    // Makes the object an actor (alive, age 0) with the given update and adds
    // it. Returns the actor, or nullptr when the object is gone or the list
    // has been destroyed.
    Actor* addObject(const plat::Ref<plat::DisplayObject>& object, Actor::UpdateFn update = {});
    // Gives the actor the next key and stores it. nullptr after destroy (the
    // actor is released at once).
    Actor* addActor(std::unique_ptr<Actor> actor);

    // One frame for every actor; dead actors are removed when purgeDead.
    void update(bool purgeDead = true);
    // Releases every actor. Called from an actor's own update, it takes
    // effect at the end of that frame's pass.
    void clear();
    int count() const { return static_cast<int>(actors_.size()); }
    void destroy();

    const std::map<std::string, std::unique_ptr<Actor>>& actors() const { return actors_; }

private:
    static void release(Actor& actor);

    std::map<std::string, std::unique_ptr<Actor>> actors_;
    std::uint64_t nextKey_ = 0;
    bool updating_ = false;
    bool clearPending_ = false;
    bool destroyed_ = false;
};
