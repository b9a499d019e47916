/*
 * Owns actors in a map, runs their updates once per pass and releases the dead ones. An actor's
 * update may add actors or call clear() on this list, so clearing during a pass is only noted and
 * carried out when the pass ends. After destroy() the list takes no more actors.
 */
#include "core/ActorList.h"

ActorList::~ActorList() { clear(); }

Actor* ActorList::addObject(const plat::Ref<plat::DisplayObject>& object, Actor::UpdateFn update) {
    if (!object) return nullptr;
    return addActor(std::make_unique<Actor>(object, std::move(update)));
}

Actor* ActorList::addActor(std::unique_ptr<Actor> actor) {
    if (!actor) return nullptr;
    if (destroyed_) {
        release(*actor);
        return nullptr;
    }
    actor->alive = true;
    actor->age = 0;
    actor->objkey = std::to_string(nextKey_++);
    actor->list = this;
    Actor* raw = actor.get();
    actors_.insert_or_assign(raw->objkey, std::move(actor));
    return raw;
}

void ActorList::update(bool purgeDead) {
    updating_ = true;
    // Keys sort as text, so "10" is updated before "2". An actor added during the pass gets its
    // first update in it only if its key sorts after the current one.
    for (auto it = actors_.begin(); it != actors_.end();) {
        Actor& a = *it->second;
        // Once a clear is pending, the remaining actors are not updated, since they are about to
        // be released.
        if (a.alive && !clearPending_) a.update();
        if (purgeDead && !a.alive) {
            release(a);
            it = actors_.erase(it);
        } else {
            ++it;
        }
    }
    updating_ = false;
    if (clearPending_) {
        clearPending_ = false;
        clear();
    }
}

void ActorList::clear() {
    if (updating_) {  // erasing under the running pass would pull its iterator away
        clearPending_ = true;
        return;
    }
    for (auto& [key, actor] : actors_) release(*actor);
    actors_.clear();
}

void ActorList::destroy() {
    clear();
    destroyed_ = true;
}

void ActorList::release(Actor& actor) {
    actor.destroy();
    actor.list = nullptr;
    // Covers an override of destroy() that leaves the display object in place.
    if (auto* o = actor.object.get()) o->removeSelf();
}
