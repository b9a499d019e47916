#pragma once
// The play scene as the game controller sees it: a scene with a view, whose
// pause button the controller asks to leave once the game has ended.
#include "core/Scene.h"

class GameScene : public Scene {
public:
    using Scene::Scene;
    // Slides the pause button out of sight; called from the 46th frame after
    // the end of a game. A scene without a pause button ignores it.
    virtual void hidePauseButton() {}
    // Brings the pause button back, as a practice undo reopens an ended game.
    virtual void showPauseButton() {}
};
