/*
 * Builds the home screen and moves it through its scene life. createScene makes the actors,
 * willEnterScene plays the entrance and starts a frame listener that counts frames and updates the
 * spinner and the play button, and exitScene folds the title away and stops that listener. The
 * three buttons leave through leaveFor, which starts the fold itself before it asks for the next
 * scene, so transitionOut normally runs twice on the way out. Actors may be missing when a service
 * or an image is, hence the checks throughout.
 */
#include "scene/Title.h"

#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/Screen.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/SavedGame.h"
#include "platform/Engine.h"

namespace {

constexpr double kTitleWidth = 512, kTitleHeight = 256;
constexpr double kTitleTopGap = 10;          // below the top of the safe area
constexpr double kEntranceMs = 400;
constexpr double kTitleStartXScale = -0.9;   // the entrance unfolds it from mirrored
constexpr double kTitleStartAlpha = 0.01;
constexpr double kPlayStartX = -200;         // the play button flies in from the left
constexpr double kPlayDelayMs = 50;
constexpr double kGearBelowScreen = 100;     // the gear rises from below the screen
constexpr double kOutMs = 200;
constexpr double kOutXScaleDelta = -0.9;

void trace(const char* message) {
    if (UTL) UTL->trace("TTL", message);
}

double safeTop() { return screen ? screen->safe.minY : 0; }

// Without a screen object the bottom falls back to the full measured height, as if there were no
// inset.
double safeBottom() {
    if (screen) return screen->safe.maxY;
    return measuredScreenArea().height;
}

}  // namespace

void Title::createScene(const SceneEvent&) {
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    bkgndImage_ = newMenuBackground(e->display(), *view);
    spinner_ = std::make_unique<Spinner>(*view);
    createTitleImage(*view);
    createButtons(*view);
    // Sets the actors for frame count 0, so they have a state before the first frame event
    // arrives.
    updateActors();
    if (prompt_) stopPrompt_ = prompt_(*view);
}

void Title::createTitleImage(plat::Group& parent) {
    plat::Display& display = plat::engine()->display();
    titleImage_ = display.newImageRect(parent, "images/title.png", kTitleWidth, kTitleHeight);
    if (plat::Image* image = titleImage_.get()) {
        image->x = measuredScreenArea().centerX;
        // The image is placed by its centre: with a safe top of 0, y is 0 + 10 + 128 = 138.
        image->y = safeTop() + kTitleTopGap + kTitleHeight / 2;
    }
}

void Title::createButtons(plat::Group& parent) {
    const ScreenArea s = measuredScreenArea();
    // On a screen 960 high the play button is centred at 0.55 * 960 = 528, and the continue text
    // 120 lower at 648.
    playButton_ = std::make_unique<PlayButton>(parent, s.centerX, PLAY_Y_FRACTION * s.height,
                                               [this](const plat::TouchEvent&) {
                                                   leaveFor("scene.Select", "fadeOver");
                                               });
    // The play button does not need GUI; the gear and the continue button do.
    if (!GUI) return;
    configButton_ = GUI->makeButton(parent, "gear64", GEAR_X, safeBottom() - GEAR_BOTTOM_GAP,
                                    [this](const plat::TouchEvent&) { leaveFor("scene.Options", "fade"); });
    if (Button* gear = configButton_.get()) {
        if (plat::DisplayObject* o = gear->object().get()) o->alpha = GEAR_ALPHA;
    }
    createContinueButton(parent);
}

// Only a file that holds a game that can go on offers it; any other file is
// removed by the load.
void Title::createContinueButton(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e || !GUI || !SavedGame::load(e->files())) return;
    const ScreenArea s = measuredScreenArea();
    continueText_ = GUI->newShadowText(parent, s.centerX, PLAY_Y_FRACTION * s.height + CONTINUE_BELOW_PLAY,
                                       CONTINUE_TEXT, GameUI::uiFontName, CONTINUE_SIZE, plat::TextAlign::Center,
                                       {1, 1, 1, 1}, {0.2f, 0.2f, 0.2f, 0.5f});
    plat::Ref<plat::DisplayObject> group = continueText_->group;
    if (!group) return;
    group->name = "continue button";
    // The text's group already has its parent and its place, so neither is given here. The button
    // works on a group that continueText_ owns, so the text has to live as long as the button.
    continueButton_ = GUI->makeButtonFromObject(nullptr, group, std::nullopt, std::nullopt,
                                                [this](const plat::TouchEvent&) {
                                                    leaveFor("scene.Play", "fadeOver", {{"resume", true}});
                                                });
}

void Title::leaveFor(const char* sceneName, const char* effect, nlohmann::json params) {
    // A screen missing from the build is not a reason to throw from a button.
    if (!storyboard || !storyboard->hasScene(sceneName)) {
        // Returning before anything is cancelled or folded leaves the title intact and usable.
        trace("no scene to go to");
        return;
    }
    // This has to come before transitionOut, or it would cancel the new fold as well. It also ends
    // an entrance still in progress, which would otherwise go on changing the same image.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    transitionOut();
    storyboard->gotoScene(sceneName, SceneOptions{.effect = effect, .time = LEAVE_MS, .params = std::move(params)});
}

void Title::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    if (AUD) AUD->playSong("title");
    startEntrance();
    updateActors();
    frameCount_ = 0;
    // Drops a listener left from an earlier entrance; two at once would count each frame twice.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Title::startEntrance() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    // The tweens below give only starting values and end at the actors' present ones, so
    // everything must be in its final place first.
    placeForEntrance();
    plat::Transitions& tr = e->transitions();
    // The width runs from -0.9 through zero to 1, so the image starts mirrored and turns over as
    // it opens.
    if (titleImage_)
        tr.from(titleImage_, plat::Tween{.time = kEntranceMs,
                                         .easing = plat::Easing::InQuart,
                                         .xScale = kTitleStartXScale,
                                         .yScale = 1.0,
                                         .alpha = kTitleStartAlpha});
    // With its delay the play button lands at 450 ms, 50 ms after the title and the gear.
    if (playButton_ && playButton_->group())
        tr.from(playButton_->group(),
                plat::Tween{.time = kEntranceMs, .delay = kPlayDelayMs, .easing = plat::Easing::InQuart, .x = kPlayStartX});
    if (Button* gear = configButton_.get())
        tr.from(gear->object(), plat::Tween{.time = kEntranceMs,
                                            .easing = plat::Easing::InQuart,
                                            .y = measuredScreenArea().height + kGearBelowScreen});
}

// A title entered again without being rebuilt (a change away from it that
// was cut short) may still be half folded: each entrance runs to the placed
// shape, not to wherever the last animation stopped.
void Title::placeForEntrance() {
    // A fold or fade still running would overwrite the scale and alpha restored below.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelFor(titleImage_.get());
    if (plat::Image* image = titleImage_.get()) {
        image->xScale = image->yScale = 1;
        image->alpha = 1;
    }
    // Zero means no fold is known, so the next transitionOut starts from the image's real scale.
    outTransition_ = 0;
    // These places repeat those given in createButtons; a change to one must be made in the other.
    const ScreenArea s = measuredScreenArea();
    if (playButton_ && playButton_->group()) playButton_->group()->x = s.centerX;
    if (Button* gear = configButton_.get()) {
        if (plat::DisplayObject* o = gear->object().get()) o->y = safeBottom() - GEAR_BOTTOM_GAP;
    }
}

void Title::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
}

void Title::exitScene(const SceneEvent&) {
    trace("exitScene()");
    // After leaveFor this is the second fold; when the scene changes by another way it is the
    // first.
    transitionOut();
    backKey_.hide();
    stopFrames();
    if (stopPrompt_) stopPrompt_();
    stopPrompt_ = nullptr;
}

// The frame listener captures this and is removed in exitScene, not here, so exitScene must have
// run before the scene is destroyed.
void Title::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    backKey_.destroy();
    if (plat::DisplayObject* b = bkgndImage_.get()) b->removeSelf();
    bkgndImage_.reset();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    if (plat::Image* t = titleImage_.get()) t->removeSelf();
    titleImage_.reset();
    if (playButton_) playButton_->destroy();
    playButton_.reset();
    if (GUI) GUI->destroyButton(configButton_);
    configButton_.reset();
    // The continue button goes before the text whose group it was built on.
    if (GUI) GUI->destroyButton(continueButton_);
    continueButton_.reset();
    if (continueText_) continueText_->destroy();
    continueText_.reset();
}

bool Title::onBackKeyPress() { return backKey_.onBackKeyPress(); }

void Title::transitionOut() {
    plat::Engine* e = plat::engine();
    plat::Image* image = titleImage_.get();
    if (!e || !image) return;
    plat::Transitions& tr = e->transitions();
    // Each call folds by a further 0.9 from where the last one is heading,
    // so the press handler's and exitScene's calls add up: the image passes
    // through zero width and ends mirrored.
    const bool folding = outTransition_ && tr.isRunning(outTransition_);
    // From a scale of 1 the first call heads for 0.1. A second call during that fold heads for 0.1
    // - 0.9 = -0.8, wherever the image has got to; once no fold is running, the image's own scale
    // is the base.
    outXScale_ = (folding ? outXScale_ : image->xScale) + kOutXScaleDelta;
    outTransition_ = tr.to(titleImage_, plat::Tween{.time = kOutMs, .xScale = outXScale_});
    // The fade is a tween of its own; outTransition_ follows only the fold.
    tr.to(titleImage_, plat::Tween{.time = kOutMs, .alpha = 0.0});
}

void Title::updateActors() {
    if (spinner_) spinner_->update();
    if (playButton_) playButton_->update(frameCount_);
}

void Title::onFrame() {
    // Counting comes first, so the first frame after an entrance updates the play button with 1,
    // not 0.
    ++frameCount_;
    updateActors();
}

void Title::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    // Zero stands for no listener, which makes repeated calls harmless.
    frameListener_ = 0;
}
