#pragma once
// A short-lived display object that updates itself once a frame and dies by
// clearing `alive`; its ActorList removes it in the frame it dies.
#include <functional>
#include <string>

#include "platform/DisplayObject.h"

class ActorList;

class Actor {
public:
    using UpdateFn = std::function<void(Actor&)>;

    explicit Actor(plat::Ref<plat::DisplayObject> obj, UpdateFn update = {})
        : object(std::move(obj)), updateFn(std::move(update)) {}
    virtual ~Actor() = default;
    Actor(const Actor&) = delete;
    Actor& operator=(const Actor&) = delete;

    // One frame. The default runs the function given to the list, if any.
    virtual void update() {
        if (updateFn) updateFn(*this);
    }
    // Releases the actor's display object; actors that own more override it.
    virtual void destroy() {
        if (auto* o = object.get()) o->removeSelf();
    }

    plat::Ref<plat::DisplayObject> object;
    UpdateFn updateFn;
    bool alive = true;
    int age = 0;
    std::string objkey;
    ActorList* list = nullptr;  // the list it belongs to; not owned
};
