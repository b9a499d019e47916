#pragma once
// scene.Splash: the still splash picture for a few frames. The one-time
// preload runs on its third frame (or from it on, a part a frame, where the
// preload is spread over frames), and on the frame after it moves on to the title,
// or straight into play when start-up was given a board ("board" param). With
// "link" set the board and its "start" hole come from a shared link: they are
// played as a fixed start, without touching the stored choices, and a board
// or hole that does not exist goes to the title with one console line.
#include <string>

#include "core/Scene.h"

class Splash : public Scene {
public:
    static constexpr int kPreloadFrame = 3;
    static constexpr int kLeaveFrame = 4;
    static constexpr double kLeaveTimeMs = 250;  // "crossFade" to the title
    static constexpr const char* kImage = "images/splash.jpg";
    // A frame's share of a preload spread over frames.
    static constexpr double kPreloadSliceMs = 3;

    Splash() : Scene("SPL.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    // The key is consumed and nothing happens.
    bool onBackKeyPress() override { return true; }

    int frameCount() const { return frameCount_; }

private:
    void onFrame();
    void preloadSlice();
    void stopFrames();
    void leave();
    // Opens the linked game; false (and one console line) when it names no
    // board or no hole of it.
    bool openLink();

    int frameCount_ = 0;
    int preloadedAt_ = 0;  // the frame that ran the preload's last part
    std::string board_;  // the board to play at once; empty: the title
    std::string start_;  // a linked game's starting hole, as written
    bool link_ = false;
    plat::Ref<plat::Image> splashImage_;
    plat::ListenerId frameListener_ = 0;
};
