/*
 * Records the per-frame handlers a scene registers with the engine, so that they can be removed
 * one by one, together when the scene leaves, or at the latest in the destructor.
 */
#include "core/Scene.h"

#include <algorithm>

#include "platform/Engine.h"

namespace {

void unregister(plat::ListenerId id) {
    if (plat::Engine* e = plat::engine()) e->events().removeFrameListener(id);
}

}  // namespace

Scene::~Scene() {
    for (const FrameListener& l : frameListeners_) unregister(l.id);
}

plat::ListenerId Scene::addEnterFrame(std::function<void(const plat::FrameEvent&)> fn,
                                      const plat::Ref<plat::DisplayObject>& owner) {
    plat::Engine* e = plat::engine();
    // 0 tells the caller that nothing was registered.
    if (!e || !fn) return 0;
    plat::ListenerId id = e->events().addFrameListener(std::move(fn));
    frameListeners_.push_back({id, static_cast<bool>(owner), owner});
    return id;
}

void Scene::removeEnterFrame(plat::ListenerId id) {
    auto it = std::find_if(frameListeners_.begin(), frameListeners_.end(),
                           [id](const FrameListener& l) { return l.id == id; });
    // An id this scene did not register, or has already removed, is ignored.
    if (it == frameListeners_.end()) return;
    unregister(id);
    frameListeners_.erase(it);
}

// An owner that has been removed is counted as inside: its handler would
// otherwise run on for an object that no longer exists.
bool Scene::insideView(const FrameListener& l) const {
    if (!l.hasOwner) return true;
    const plat::DisplayObject* obj = l.owner.get();
    if (!obj) return true;
    const plat::DisplayObject* root = view.get();
    // Without a view, a living owner counts as outside and its handler stays, so the bulk removal
    // must run before the view is cleared.
    if (!root) return false;
    // Starts at the owner itself, so the view may be an owner too.
    for (; obj; obj = obj->parent())
        if (obj == root) return true;
    return false;
}

void Scene::removeEnterFrameListeners() {
    std::erase_if(frameListeners_, [this](const FrameListener& l) {
        if (!insideView(l)) return false;
        unregister(l.id);
        return true;
    });
}
