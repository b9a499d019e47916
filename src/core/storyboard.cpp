#include "core/storyboard.h"

#include <algorithm>
#include <cstdio>
#include <stdexcept>

#include "platform/Engine.h"

std::unique_ptr<Storyboard> storyboard;

namespace {

plat::Engine& eng() {
    plat::Engine* e = plat::engine();
    if (!e) throw std::logic_error("scene manager used without an engine");
    return *e;
}

bool swallow(const auto&) { return true; }

// A rectangle centred on the screen that takes every touch and tap on it.
plat::Ref<plat::Rect> newSwallowingRect(plat::Group& parent, double x, double y, double w, double h,
                                        const char* name) {
    plat::Ref<plat::Rect> rect = eng().display().newRect(parent, x, y, w, h);
    if (!rect) return rect;
    rect->name = name;
    rect->x = x;
    rect->y = y;
    rect->onTouch = swallow<plat::TouchEvent>;
    rect->onTap = swallow<plat::TapEvent>;
    return rect;
}

// Width and height of the touch blocker in content units: more than any
// window can map a touch to.
constexpr double kBlockerSpan = 1e7;

// Effects of the game, sized for a visible screen of width w.
std::map<std::string, Effect> standardEffects(double w) {
    EffectHalf fadeOut;
    fadeOut.alphaStart = 1;
    fadeOut.alphaEnd = 0;
    EffectHalf fadeIn;
    fadeIn.alphaStart = 0;
    fadeIn.alphaEnd = 1;

    EffectHalf stayOpaque;
    stayOpaque.alphaStart = 1;
    stayOpaque.alphaEnd = 1;
    EffectHalf fadeInOut = fadeIn;
    fadeInOut.transition = plat::Easing::OutQuad;

    auto slide = [](double from, double to) {
        EffectHalf h;
        h.xStart = from;
        h.xEnd = to;
        h.yStart = 0;
        h.yEnd = 0;
        h.transition = plat::Easing::OutQuad;
        return h;
    };

    return {
        {"fade", {fadeOut, fadeIn}},
        {"crossFade", {fadeOut, fadeIn}},
        {"fadeOver", {stayOpaque, fadeInOut}},
        {"slideLeft", {slide(0, -w), slide(w, 0)}},
        {"slideRight", {slide(0, w), slide(-w, 0)}},
    };
}

struct Resolved {
    std::string effect;
    double time;
};

Resolved resolve(const SceneOptions& o, const std::string& defaultName, double defaultTime,
                 const char* fallbackName) {
    std::string effect = o.effect ? *o.effect : defaultName.empty() ? fallbackName : defaultName;
    return {effect, o.time ? *o.time : defaultTime};
}

}  // namespace

Storyboard::Storyboard() {
    plat::Display& display = eng().display();
    const plat::ContentMetrics& m = display.metrics();
    screenW_ = m.contentWidth - 2 * m.screenOriginX;
    screenH_ = m.contentHeight - 2 * m.screenOriginY;
    centerX_ = m.contentWidth / 2;
    centerY_ = m.contentHeight / 2;
    effectList = standardEffects(screenW_);

    stage = display.newGroup(display.stage());
    stage->name = "storyboard.stage";

    // Never drawn; hit-testable only while something animates. It spans far
    // beyond the screen, so a touch in a window's letterbox bars (which maps
    // to content points off the screen, where scrolled rows may lie) is
    // swallowed too.
    touchOverlay = newSwallowingRect(display.stage(), centerX_, centerY_, kBlockerSpan, kBlockerSpan,
                                     "storyboard.touchOverlay");
    touchOverlay->isVisible = false;
    touchOverlay->isHitTestable = false;
}

Storyboard::~Storyboard() {
    plat::Engine* e = plat::engine();
    if (e)
        for (plat::TransitionId id : blocking_) e->transitions().cancel(id);
    blocking_.clear();
    overlays_.clear();
    // Scenes are told they go, so they can release what their views do not own.
    auto scenes = std::move(scenes_);
    scenes_.clear();
    for (auto& [name, scene] : scenes) {
        if (scene->view) dispatch(scene, &Scene::destroyScene, "destroyScene");
        if (plat::Group* v = scene->view.get()) v->removeSelf();
    }
    scenes.clear();
    if (plat::Rect* r = touchOverlay.get()) r->removeSelf();
    if (plat::Group* s = stage.get()) s->removeSelf();
}

// --- registry ------------------------------------------------------------

void Storyboard::registerScene(const std::string& name, SceneFactory factory) {
    if (name.empty() || !factory) return;
    factories_[name] = std::move(factory);
}

bool Storyboard::hasScene(const std::string& name) const {
    return scenes_.count(name) || factories_.count(name);
}

Storyboard::ScenePtr Storyboard::find(const std::string& name) const {
    auto it = scenes_.find(name);
    return it == scenes_.end() ? nullptr : it->second;
}

bool Storyboard::isLive(const ScenePtr& scene) const {
    return scene && find(scene->name) == scene;
}

// Builds and registers the scene object, without creating its view.
Storyboard::ScenePtr Storyboard::load(const std::string& name) {
    if (ScenePtr s = find(name)) return s;
    auto f = factories_.find(name);
    if (f == factories_.end()) throw std::runtime_error("Unknown scene: " + name);
    ScenePtr scene(f->second());
    if (!scene) throw std::runtime_error("Invalid scene module: " + name);
    scene->name = name;
    scenes_[name] = scene;
    return scene;
}

Storyboard::ScenePtr Storyboard::ready(const std::string& name, const nlohmann::json& params) {
    ScenePtr scene = load(name);
    if (!scene->view) {
        scene->view = eng().display().newGroup(*stage);
        scene->view->name = name;
        send(scene, &Scene::createScene, "createScene", params);
    }
    topmostName_ = name;
    return scene;
}

// A handler's error is reported and the manager carries on, so a faulty
// scene cannot leave the blocker on or the old scenes alive.
void Storyboard::send(const ScenePtr& scene, SceneHandler handler, const char* eventName,
                      const nlohmann::json& params, const std::string& sceneName) {
    if (isLive(scene)) dispatch(scene, handler, eventName, params, sceneName);
}

void Storyboard::dispatch(ScenePtr scene, SceneHandler handler, const char* eventName,
                          const nlohmann::json& params, const std::string& sceneName) {
    plat::Engine* e = plat::engine();
    if (!e || !scene) return;
    SceneEvent ev{eventName, params, sceneName};
    // `scene` keeps the object alive for the whole call, even if it removes itself.
    e->events().guarded(eventName, [&] { (scene.get()->*handler)(ev); });
}

// --- effects -------------------------------------------------------------

const Effect& Storyboard::effectFor(const std::string& effectName) const {
    static const Effect none;
    auto it = effectList.find(effectName);
    return it == effectList.end() ? none : it->second;
}

namespace {

// Puts a view at an effect half's start values; absent ones: at rest.
void placeAtStart(plat::Group& view, const EffectHalf& h) {
    view.x = h.xStart.value_or(0);
    view.y = h.yStart.value_or(0);
    view.alpha = h.alphaStart.value_or(1);
    view.xScale = h.xScaleStart.value_or(1);
    view.yScale = h.yScaleStart.value_or(1);
    view.rotation = h.rotationStart.value_or(0);
}

}  // namespace

// Sets the view to the arriving start values and tweens it to the end
// values; absent values are the view at rest.
void Storyboard::arrive(plat::Group& view, const Effect& effect, double time,
                        std::function<void()> done) {
    const EffectHalf h = effect.to.value_or(EffectHalf{});
    placeAtStart(view, h);

    plat::Tween t;
    t.time = time;
    t.easing = h.transition;
    t.survivesCancelAll = true;
    if (effect.to) {
        t.x = h.xEnd.value_or(0);
        t.y = h.yEnd.value_or(0);
        t.alpha = h.alphaEnd.value_or(1);
        t.xScale = h.xScaleEnd.value_or(1);
        t.yScale = h.yScaleEnd.value_or(1);
        t.rotation = h.rotationEnd.value_or(0);
    }
    startBlocking(view, std::move(t), std::move(done));
}

// Tweens a leaving view to the end values it names; with setStart it first
// jumps to the start values (absent ones: at rest).
plat::Tween Storyboard::leaving(plat::Group& view, const Effect& effect, double delay,
                                double time, bool setStart) const {
    const EffectHalf h = effect.from.value_or(EffectHalf{});
    if (setStart) {
        placeAtStart(view, h);
    }
    plat::Tween t;
    t.time = time;
    t.delay = delay;
    t.easing = h.transition;
    t.survivesCancelAll = true;
    t.x = h.xEnd;
    t.y = h.yEnd;
    t.alpha = h.alphaEnd;
    t.xScale = h.xScaleEnd;
    t.yScale = h.yScaleEnd;
    t.rotation = h.rotationEnd;
    return t;
}

// Starts a tween that holds the touch blocker on until it ends; done runs
// after the blocker has let go of it.
void Storyboard::startBlocking(plat::Group& view, plat::Tween tween, std::function<void()> done) {
    auto id = std::make_shared<plat::TransitionId>(0);
    tween.onComplete = [this, id, done = std::move(done)] {
        unblock(*id);
        if (done) done();
        refreshBlocker();
    };
    *id = eng().transitions().to(view.ref(), std::move(tween));
    block(*id);
}

// --- scene changes -------------------------------------------------------

void Storyboard::gotoScene(const std::string& sceneName, const SceneOptions& options) {
    if (!currentName_.empty() && sceneName == currentName_)
        throw std::runtime_error("Reloading of current scene is not supported.");
    const Resolved r = resolve(options, defaultEffectName, defaultEffectTime, "fadeOver");
    const nlohmann::json& params = options.params;

    // Build the object first: a name with no scene throws before anything moves.
    ScenePtr next = load(sceneName);
    report("gotoScene", sceneName, r.effect, r.time);
    previousName_ = currentName_;
    currentName_ = sceneName;
    ScenePtr previous = find(previousName_);

    ready(sceneName, params);
    if (previous) {
        send(previous, &Scene::exitScene, "exitScene");
        previous->removeEnterFrameListeners();
    }
    send(next, &Scene::willEnterScene, "willEnterScene", params);
    plat::Group* view = next->view.get();
    if (!view) return;  // the scene removed itself while entering
    stage->insert(next->view);

    const Effect& effect = effectFor(r.effect);
    if (previous && previous->view)
        eng().transitions().to(previous->view, leaving(*previous->view, effect, 1, r.time, false));
    std::weak_ptr<Scene> wPrev = previous, wNext = next;
    arrive(*view, effect, r.time, [this, wPrev, wNext, params] { finishChange(wPrev, wNext, params); });
}

void Storyboard::finishChange(const std::weak_ptr<Scene>& previous, const std::weak_ptr<Scene>& next,
                              const nlohmann::json& params) {
    send(previous.lock(), &Scene::didExitScene, "didExitScene");
    hideAllOverlays();
    removeAll();
    send(next.lock(), &Scene::enterScene, "enterScene", params);
}

// --- overlays ------------------------------------------------------------

void Storyboard::showOverlay(const std::string& sceneName, const SceneOptions& options) {
    trace("showOverlay " + sceneName);
    if (sceneName.empty()) return;
    if (Scene* shown = getNamedOverlay(sceneName)) {
        if (shown->view) stage->insert(shown->view);
        return;
    }
    const Resolved r = resolve(options, defaultEffectName, defaultEffectTime, "crossFade");
    report("showOverlay", sceneName, r.effect, r.time);
    const nlohmann::json& params = options.params;
    std::string parentName = options.modalParentName;
    if (parentName.empty()) parentName = overlays_.empty() ? currentName_ : overlays_.back()->name;
    std::weak_ptr<Scene> parent = find(parentName);

    ScenePtr overlay = ready(sceneName, params);
    overlay->onChange = options.onChange;
    send(overlay, &Scene::willEnterScene, "willEnterScene", params);
    if (!overlay->view) return;  // removed itself while entering
    overlays_.push_back(overlay);
    stage->insert(overlay->view);
    if (options.isModal) {
        overlay->modalParentName = parentName;
        addBackdrop(*overlay, options.modalAlpha);
    }

    std::weak_ptr<Scene> wOverlay = overlay;
    arrive(*overlay->view, effectFor(r.effect), r.time, [this, wOverlay, parent, params, sceneName] {
        send(wOverlay.lock(), &Scene::enterScene, "enterScene", params);
        send(parent.lock(), &Scene::overlayBegan, "overlayBegan", params, sceneName);
        topmostName_ = sceneName;
    });
}

void Storyboard::hideOverlay(const SceneOptions& options) {
    trace("hideOverlay");
    hideTopmostOverlay(options);
}

void Storyboard::hideTopmostOverlay(const SceneOptions& options) {
    trace("hideTopmostOverlay");
    if (overlays_.empty()) return;
    ScenePtr top = overlays_.back();
    overlays_.pop_back();
    hideOverlayScene(top, options);
}

void Storyboard::hideNamedOverlay(const std::string& overlayName, const SceneOptions& options) {
    trace("hideNamedOverlay " + overlayName);
    auto it = std::find_if(overlays_.rbegin(), overlays_.rend(),
                           [&](const ScenePtr& o) { return o->name == overlayName; });
    if (it == overlays_.rend()) return;
    ScenePtr overlay = *it;
    overlays_.erase(std::next(it).base());
    hideOverlayScene(overlay, options);
}

void Storyboard::hideAllOverlays(const SceneOptions& options) {
    trace("hideAllOverlays");
    std::vector<ScenePtr> shown = std::move(overlays_);
    overlays_.clear();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) hideOverlayScene(*it, options);
}

void Storyboard::removeOverlay(const Scene* overlay) {
    if (!overlay) return;
    trace("removeOverlay " + overlay->name);
    std::erase_if(overlays_, [overlay](const ScenePtr& o) { return o.get() == overlay; });
}

// The caller has already taken the overlay off the list.
void Storyboard::hideOverlayScene(const ScenePtr& overlay, const SceneOptions& options) {
    if (!overlay) return;
    trace("_hideOverlay " + overlay->name);
    const Resolved r = resolve(options, defaultEffectName, defaultEffectTime, "fadeOver");
    report("hideOverlay", overlay->name, r.effect, r.time);
    send(overlay, &Scene::exitScene, "exitScene");
    plat::Group* view = overlay->view.get();
    if (!view) return;
    std::weak_ptr<Scene> wOverlay = overlay;
    startBlocking(*view, leaving(*view, effectFor(r.effect), 0, r.time, true),
                  [this, wOverlay, params = options.params] {
                      if (ScenePtr o = wOverlay.lock()) finishHide(o, params);
                  });
}

void Storyboard::finishHide(const ScenePtr& overlay, const nlohmann::json& params) {
    if (!isLive(overlay)) return;  // destroyed while it faded out
    removeBackdrop(*overlay);
    send(overlay, &Scene::didExitScene, "didExitScene");
    std::string parentName = overlay->modalParentName;
    if (parentName.empty()) parentName = overlays_.empty() ? currentName_ : overlays_.back()->name;
    ScenePtr parent = find(parentName);
    const std::string overlayName = overlay->name;
    removeScene(overlayName);
    if (parent) {
        send(parent, &Scene::overlayEnded, "overlayEnded", params, overlayName);
        topmostName_ = parentName;
    }
    refreshBlocker();
}

void Storyboard::report(const char* call, const std::string& sceneName, const std::string& effect,
                        double time) const {
    if (onRequest) onRequest({call, sceneName, effect, time});
}

// A black W x H rectangle as the lowest child of the overlay's view: it
// takes every touch and tap meant for what lies below, even when invisible.
void Storyboard::addBackdrop(Scene& overlay, double modalAlpha) {
    plat::Ref<plat::Rect> rect =
        newSwallowingRect(*overlay.view, centerX_, centerY_, screenW_, screenH_, "storyboard.modalRect");
    if (!rect) return;
    rect->fill = {0, 0, 0, 1};
    rect->alpha = modalAlpha;
    rect->isHitTestable = true;
    overlay.view->insert(0, rect);
    overlay.modalRect = rect;

    // The backdrop covers the screen only; a touch in a window's letterbox
    // bars maps beyond it, where objects of the screen below may lie.
    plat::Ref<plat::Rect> beyond =
        newSwallowingRect(*overlay.view, centerX_, centerY_, kBlockerSpan, kBlockerSpan, "storyboard.modalCatch");
    if (!beyond) return;
    beyond->isVisible = false;
    beyond->isHitTestable = true;
    overlay.view->insert(1, beyond);
    overlay.modalCatch = beyond;
}

void Storyboard::removeBackdrop(Scene& overlay) {
    for (plat::Ref<plat::Rect>* part : {&overlay.modalRect, &overlay.modalCatch}) {
        if (plat::Rect* r = part->get()) r->removeSelf();
        part->reset();
    }
}

// --- removal -------------------------------------------------------------

void Storyboard::removeScene(const std::string& sceneName) {
    trace("removeScene " + sceneName);
    if (getNamedOverlay(sceneName)) hideNamedOverlay(sceneName);
    ScenePtr scene = find(sceneName);
    if (!scene) return;
    // Unregistered first, so a removal started from its own destroyScene
    // finds nothing; the factory stays, so the next use builds a new object.
    scenes_.erase(sceneName);
    if (scene->view) dispatch(scene, &Scene::destroyScene, "destroyScene");
    if (plat::Group* v = scene->view.get()) v->removeSelf();
    scene->view.reset();
    scene->modalRect.reset();
    scene->modalCatch.reset();
    refreshBlocker();  // a shown overlay's hide tween went with its view
}

void Storyboard::removeAll() {
    trace("removeAll");
    std::vector<std::string> names;
    for (const auto& [name, scene] : scenes_)
        if (name != currentName_) names.push_back(name);
    for (const std::string& name : names) removeScene(name);
}

// --- queries -------------------------------------------------------------

Scene* Storyboard::getScene(const std::string& sceneName) const { return find(sceneName).get(); }

Scene* Storyboard::getCurrentScene() const { return getScene(currentName_); }

Scene* Storyboard::getTopmostScene() const {
    return topmostName_.empty() ? nullptr : getScene(topmostName_);
}

std::vector<std::string> Storyboard::getOverlayNames() const {
    std::vector<std::string> names;
    for (const ScenePtr& o : overlays_) names.push_back(o->name);
    return names;
}

Scene* Storyboard::getTopmostOverlay() const {
    return overlays_.empty() ? nullptr : overlays_.back().get();
}

const std::string& Storyboard::getTopmostOverlayName() const {
    static const std::string none;
    return overlays_.empty() ? none : overlays_.back()->name;
}

Scene* Storyboard::getNamedOverlay(const std::string& overlayName) const {
    for (auto it = overlays_.rbegin(); it != overlays_.rend(); ++it)
        if ((*it)->name == overlayName) return it->get();
    return nullptr;
}

void Storyboard::trace(const std::string& message) const {
    if (allowTracing) std::printf("SBD\t%s\n", message.c_str());
}

// --- touch blocker -------------------------------------------------------

bool Storyboard::isTouchBlocked() const {
    return touchOverlay && touchOverlay->isHitTestable;
}

void Storyboard::block(plat::TransitionId id) {
    if (id == 0) return;
    blocking_.push_back(id);
    if (plat::Rect* r = touchOverlay.get()) r->toFront();
    refreshBlocker();
}

void Storyboard::unblock(plat::TransitionId id) {
    std::erase(blocking_, id);
}

// On while any tween it was switched on for still runs: a change started
// from inside another's completion keeps it on, and tweens cancelled from
// outside do not hold it on for ever.
void Storyboard::refreshBlocker() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    std::erase_if(blocking_, [e](plat::TransitionId id) { return !e->transitions().isRunning(id); });
    plat::Rect* r = touchOverlay.get();
    if (!r) return;
    r->isHitTestable = !blocking_.empty();
}
