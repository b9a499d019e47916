/*
 * Gives the storyboard a factory for each scene name; a factory makes a new object every time it
 * is called, so registering builds no scene. Startup runs this after the services exist, because
 * it dereferences the storyboard, and before it goes to "scene.Splash", which is found by name.
 */
#include "app/SceneRegistry.h"

#include <memory>

#include "core/storyboard.h"
#include "dialog/CodeEntry.h"
#include "dialog/GameOver.h"
#include "dialog/Palette.h"
#include "dialog/Paused.h"
#include "dialog/RatingPopup.h"
#include "scene/AdCut.h"
#include "scene/Daily.h"
#include "scene/Info.h"
#include "scene/MoreGames.h"
#include "scene/Options.h"
#include "scene/Play.h"
#include "scene/Redo.h"
#include "scene/Select.h"
#include "scene/Scoring.h"
#include "scene/Splash.h"
#include "scene/Stats.h"
#include "scene/Title.h"

namespace {

// T needs a constructor without arguments. Title takes the rating prompt's starter, so it is
// registered with a lambda of its own.
template <class T>
void add(Storyboard& board, const char* name) {
    board.registerScene(name, [] { return std::make_unique<T>(); });
}

// The review prompt over the title; stopping it removes it.
std::function<void()> startRatingPrompt(plat::Group& view) {
    std::shared_ptr<RatingPopup> prompt = RatingPopup::create(view);
    // Without a prompt the result is an empty function, so a caller must test it before calling.
    if (!prompt) return {};
    prompt->start();
    // The closure shares ownership, so the prompt lives at least as long as the stop function.
    return [prompt] { prompt->stop(); };
}

}  // namespace

// One line per scene; a screen joins the game by adding its line here.
void registerScenes(Storyboard& board) {
    add<Splash>(board, "scene.Splash");
    board.registerScene("scene.Title", [] { return std::make_unique<Title>(startRatingPrompt); });
    add<Play>(board, Play::NAME);
    add<Redo>(board, Redo::NAME);
    add<Paused>(board, Paused::NAME);
    add<GameOver>(board, GameOver::NAME);
    add<AdCut>(board, AdCut::NAME);
    add<Info>(board, Info::NAME);
    add<CodeEntry>(board, CodeEntry::NAME);
    add<MoreGames>(board, MoreGames::NAME);
    add<Options>(board, Options::NAME);
    add<Palette>(board, Palette::NAME);
    add<Stats>(board, Stats::NAME);
    add<Scoring>(board, Scoring::NAME);
    add<Select>(board, Select::NAME);
    add<Daily>(board, Daily::NAME);
}
