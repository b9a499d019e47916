#pragma once
// A screen or an overlay of the scene manager. Screens derive from Scene and
// override the handlers they need; every handler defaults to doing nothing.
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/DisplayObject.h"
#include "platform/Events.h"

// The record handed to every scene handler.
struct SceneEvent {
    std::string name;        // the handler's name: "createScene", "overlayEnded", ...
    nlohmann::json params;   // the caller's named values; null when none were given
    std::string sceneName;   // overlayBegan / overlayEnded: the overlay concerned
};

class Scene {
public:
    Scene() = default;
    explicit Scene(std::string qaid) : QAID(std::move(qaid)) {}
    virtual ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    // Life of a scene, in the order the manager calls them.
    virtual void createScene(const SceneEvent&) {}
    virtual void willEnterScene(const SceneEvent&) {}
    virtual void enterScene(const SceneEvent&) {}
    virtual void exitScene(const SceneEvent&) {}
    virtual void didExitScene(const SceneEvent&) {}
    virtual void destroyScene(const SceneEvent&) {}
    // The scene below an overlay hears of it through these two.
    virtual void overlayBegan(const SceneEvent&) {}
    virtual void overlayEnded(const SceneEvent&) {}
    // The back key, when this scene is topmost. true: handled.
    virtual bool onBackKeyPress() { return false; }

    // Per-frame handlers that belong to this scene (no owner) or to an object
    // of its view. When the scene leaves, the manager removes those of the
    // scene itself and those whose owner still lies inside the view; the rest
    // are removed when the scene object goes.
    plat::ListenerId addEnterFrame(std::function<void(const plat::FrameEvent&)> fn,
                                   const plat::Ref<plat::DisplayObject>& owner = {});
    void removeEnterFrame(plat::ListenerId id);
    // Removes the handlers of the scene and of the objects inside its view.
    void removeEnterFrameListeners();

    std::string name;                  // registry name, set by the manager
    plat::Ref<plat::Group> view;       // root group; empty before creation and after destruction
    std::string modalParentName;       // modal overlays: the scene told of begin and end
    std::function<void()> onChange;    // overlays: what the opener asked to hear of a change, or empty
    plat::Ref<plat::Rect> modalRect;   // modal overlays: the backdrop below the overlay
    plat::Ref<plat::Rect> modalCatch;  // modal overlays: swallows touches beyond the screen
    std::string QAID;                  // short constant tag of the scene

private:
    struct FrameListener {
        plat::ListenerId id = 0;
        bool hasOwner = false;
        plat::Ref<plat::DisplayObject> owner;
    };
    bool insideView(const FrameListener& l) const;

    std::vector<FrameListener> frameListeners_;
};
