#pragma once
// scene.Redo: the pass-through that restarts play. The scene manager never
// goes to the scene that is current, so a new game on the same board goes
// from the old play scene to here and, on the second frame after entering,
// on to a new play scene. It shows only the tinted background, which is
// also the backdrop of play, so the restart looks seamless.
#include "core/Scene.h"
#include "platform/DisplayObject.h"

class Redo : public Scene {
public:
    Redo() : Scene("RDO.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    // Nothing to go back to while restarting.
    bool onBackKeyPress() override { return true; }

    int frameCount() const { return frameCount_; }

    static constexpr const char* NAME = "scene.Redo";
    static constexpr double PLAY_EFFECT_MS = 100;  // "fadeOver" into the new game

private:
    void onFrame();
    void stopFrames();
    static void trace(const char* message);

    plat::Ref<plat::Image> background_;
    int frameCount_ = 0;
    plat::ListenerId frameListener_ = 0;
};
