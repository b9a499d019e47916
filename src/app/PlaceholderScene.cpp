/*
 * Draws a background and a centred label in one group under the scene's view, and takes that group
 * down again when the scene is destroyed. Entering asks the storyboard to remove its other scenes,
 * and the back key starts a single transition to the title.
 */
#include "app/PlaceholderScene.h"

#include "core/GameUI.h"
#include "dialog/DialogPanel.h"
#include "core/UserData.h"
#include "core/storyboard.h"
#include "platform/Engine.h"

void PlaceholderScene::createScene(const SceneEvent&) {
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    plat::Display& d = e->display();
    const ScreenArea s = DialogPanel::screenArea();
    const double w = s.width, h = s.height, cx = s.centerX, cy = s.centerY;
    group_ = d.newGroup(*view);
    // The label is drawn even if the background image could not be made.
    if (auto bg = d.newImageRect(*group_, "images/background.jpg", w, h)) {
        bg->x = cx, bg->y = cy;
        if (USR) USR->applyBackgroundTint(*bg);
    }
    plat::TextOptions o;
    o.text = label_;
    o.x = cx;
    o.y = cy;
    o.font = GameUI::uiFontName;
    o.fontSize = 36;
    o.align = plat::TextAlign::Center;
    if (auto t = d.newText(*group_, o)) t->fill = {0.3f, 0.2f, 0.1f, 1};
}

void PlaceholderScene::enterScene(const SceneEvent&) {
    if (storyboard) storyboard->removeAll();
}

void PlaceholderScene::destroyScene(const SceneEvent&) {
    if (plat::Group* g = group_.get()) g->removeSelf();
    group_.reset();
}

bool PlaceholderScene::onBackKeyPress() {
    // leaving_ is never cleared, so further presses during the 200 ms fade are consumed without
    // starting a second transition.
    if (leaving_ || !storyboard || storyboard->getCurrentSceneName() == "scene.Title") return true;
    leaving_ = true;
    storyboard->gotoScene("scene.Title", {.effect = "fadeOver", .time = 200});
    return true;
}
