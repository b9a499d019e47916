#pragma once
// A screen that is one page dragged up and down: the spinner turns while
// the screen is up, the page drags while it is entered, and the back key
// and the back button leave with a short fade.
#include <memory>
#include <string>

#include "core/Scene.h"
#include "game/Spinner.h"
#include "scene/DragPage.h"

class DragPageScene : public Scene {
public:
    static constexpr double LEAVE_MS = 200;

    // traceTag names the screen in the trace.
    DragPageScene(std::string qaid, const char* traceTag) : Scene(std::move(qaid)), traceTag_(traceTag) {}

    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    // Back to the info screen.
    bool onBackKeyPress() override;

    int frameCount() const { return frameCount_; }
    DragScroller* scroller() const { return controls_.scroller(); }
    ScrollHintArrow* arrow() const { return controls_.arrow(); }
    const plat::Ref<Button>& backButton() const { return controls_.backButton(); }

protected:
    // Cancels every animation and fades to the named scene, if there is one.
    void goTo(const char* sceneName);
    void stopFrames();

    DragPage controls_;
    std::unique_ptr<Spinner> spinner_;

private:
    void note(const std::string& message) const;
    void onFrame();

    const char* traceTag_;
    int frameCount_ = 0;
    plat::ListenerId frameListener_ = 0;
};
