#pragma once
// A stand-in for a screen that is not in the build yet: the tinted
// background and the screen's name, so the ways that lead there still
// arrive somewhere. Its back key goes to the title screen.
#include <string>

#include "core/Scene.h"
#include "platform/DisplayObject.h"

class PlaceholderScene : public Scene {
public:
    PlaceholderScene(std::string qaid, std::string label) : Scene(std::move(qaid)), label_(std::move(label)) {}

    void createScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    bool onBackKeyPress() override;

private:
    std::string label_;
    plat::Ref<plat::Group> group_;
    bool leaving_ = false;
};
