#pragma once
// The scene manager: a registry of scenes built by name, the animated change
// from one scene to the next, a stack of overlays, and the touch blocker that
// swallows input while any of that animates.
//
// A change runs its first half at once (the new scene is built and told it
// will enter, the old one that it exits) and its second half when the
// arriving animation ends, inside the engine's transition step: only then is
// anything destroyed. A scene may therefore leave from inside its own handler.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/Scene.h"
#include "platform/Transitions.h"

// Options of gotoScene, showOverlay and the hide operations.
struct SceneOptions {
    // Every member has an initialiser, so designated initialisers may name
    // any subset of them without a warning.
    std::optional<std::string> effect = {};  // a key of effectList
    std::optional<double> time = {};         // ms
    nlohmann::json params = nullptr;         // handed to the scenes' events; null: none
    bool isModal = false;                    // showOverlay: backdrop under the overlay
    double modalAlpha = 0;                   // showOverlay: opacity of the backdrop
    std::string modalParentName = {};        // showOverlay: the scene told of begin and end
    std::function<void()> onChange = {};     // showOverlay: the overlay calls it when it changes what lies below
};

// One half of an effect: start and end values of the view's properties.
struct EffectHalf {
    std::optional<double> xStart, xEnd, yStart, yEnd;
    std::optional<double> alphaStart, alphaEnd;
    std::optional<double> xScaleStart, xScaleEnd, yScaleStart, yScaleEnd;
    std::optional<double> rotationStart, rotationEnd;
    plat::Easing transition = plat::Easing::Linear;
};

// `from` is applied to the view that leaves, `to` to the one that arrives.
struct Effect {
    std::optional<EffectHalf> from, to;
};

// A change that was asked for, with the effect and time it resolved to.
struct SceneRequest {
    std::string call;  // "gotoScene", "showOverlay" or "hideOverlay"
    std::string sceneName;
    std::string effect;
    double time = 0;
};

// Builds the scene object registered under a name.
using SceneFactory = std::function<std::unique_ptr<Scene>()>;

class Storyboard {
public:
    // Needs a running engine: makes the stage and the touch blocker.
    Storyboard();
    ~Storyboard();
    Storyboard(const Storyboard&) = delete;
    Storyboard& operator=(const Storyboard&) = delete;

    // Tells the manager how to build the scene of that name. A scene that is
    // removed is built again from nothing on its next use.
    void registerScene(const std::string& name, SceneFactory factory);
    bool hasScene(const std::string& name) const;

    // Changes the current scene. Throws std::runtime_error, changing nothing,
    // for the current scene's name, a name with no scene, or a factory that
    // gives no scene.
    void gotoScene(const std::string& sceneName, const SceneOptions& options = {});

    void showOverlay(const std::string& sceneName, const SceneOptions& options = {});
    void hideOverlay(const SceneOptions& options = {});
    void hideTopmostOverlay(const SceneOptions& options = {});
    void hideNamedOverlay(const std::string& overlayName, const SceneOptions& options = {});
    void hideAllOverlays(const SceneOptions& options = {});
    // Takes the scene off the overlay list, without animation or event.
    void removeOverlay(const Scene* overlay);

    void removeScene(const std::string& sceneName);
    void removeAll();

    // Queries. Names are empty when absent; scenes are nullptr when absent.
    Scene* getScene(const std::string& sceneName) const;
    Scene* getCurrentScene() const;
    const std::string& getCurrentSceneName() const { return currentName_; }
    const std::string& getPreviousSceneName() const { return previousName_; }
    const std::string& getTopmostSceneName() const { return topmostName_; }
    Scene* getTopmostScene() const;
    int getOverlayCount() const { return static_cast<int>(overlays_.size()); }
    std::vector<std::string> getOverlayNames() const;
    Scene* getTopmostOverlay() const;
    const std::string& getTopmostOverlayName() const;
    Scene* getNamedOverlay(const std::string& overlayName) const;

    // True while a change or an overlay animation holds the touch blocker.
    bool isTouchBlocked() const;

    // Console line "SBD<tab>message" when allowTracing is on.
    void trace(const std::string& message) const;

    plat::Ref<plat::Group> stage;        // every scene and overlay view lives here
    plat::Ref<plat::Rect> touchOverlay;  // the touch blocker, above everything
    std::string defaultEffectName = "crossFade";
    double defaultEffectTime = 300;
    std::map<std::string, Effect> effectList;
    bool allowTracing = false;
    // Told of every change as it starts, for tools that follow the game's
    // way through its screens.
    std::function<void(const SceneRequest&)> onRequest;

private:
    using ScenePtr = std::shared_ptr<Scene>;
    using SceneHandler = void (Scene::*)(const SceneEvent&);

    ScenePtr load(const std::string& name);
    ScenePtr ready(const std::string& name, const nlohmann::json& params);
    ScenePtr find(const std::string& name) const;
    bool isLive(const ScenePtr& scene) const;
    void send(const ScenePtr& scene, SceneHandler handler, const char* eventName,
              const nlohmann::json& params = nullptr, const std::string& sceneName = {});
    void dispatch(ScenePtr scene, SceneHandler handler, const char* eventName,
                  const nlohmann::json& params = nullptr, const std::string& sceneName = {});

    const Effect& effectFor(const std::string& effectName) const;
    void arrive(plat::Group& view, const Effect& effect, double time, std::function<void()> done);
    plat::Tween leaving(plat::Group& view, const Effect& effect, double delay, double time,
                        bool setStart) const;
    void startBlocking(plat::Group& view, plat::Tween tween, std::function<void()> done);

    void finishChange(const std::weak_ptr<Scene>& previous, const std::weak_ptr<Scene>& next,
                      const nlohmann::json& params);
    void hideOverlayScene(const ScenePtr& overlay, const SceneOptions& options);
    void finishHide(const ScenePtr& overlay, const nlohmann::json& params);
    void report(const char* call, const std::string& sceneName, const std::string& effect, double time) const;
    void addBackdrop(Scene& overlay, double modalAlpha);
    void removeBackdrop(Scene& overlay);

    // The blocker stays on while any tween it was switched on for still runs.
    void block(plat::TransitionId id);
    void unblock(plat::TransitionId id);
    void refreshBlocker();

    std::map<std::string, SceneFactory> factories_;
    std::map<std::string, ScenePtr> scenes_;
    std::vector<ScenePtr> overlays_;
    std::vector<plat::TransitionId> blocking_;
    std::string currentName_, previousName_, topmostName_;
    double screenW_ = 0, screenH_ = 0, centerX_ = 0, centerY_ = 0;
};

extern std::unique_ptr<Storyboard> storyboard;

// True while a scene change or an overlay animation runs. The menu screens
// swallow the back key then: cancelling every animation to leave would stop
// the change half way, with its finishing steps never run.
inline bool sceneChangeRunning() { return storyboard && storyboard->isTouchBlocked(); }
