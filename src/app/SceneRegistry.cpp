#include "app/SceneRegistry.h"

#include <memory>

#include "core/storyboard.h"
#include "scene/AdCut.h"
#include "scene/Select.h"
#include "scene/Scoring.h"
#include "scene/Splash.h"
#include "scene/Stats.h"
#include "scene/Title.h"

namespace {

template <class T>
void add(Storyboard& board, const char* name) {
    board.registerScene(name, [] { return std::make_unique<T>(); });
}

}  // namespace

// One line per scene; a screen joins the game by adding its line here.
void registerScenes(Storyboard& board) {
    add<Splash>(board, "scene.Splash");
    add<Title>(board, "scene.Title");
    add<AdCut>(board, AdCut::NAME);
    add<Stats>(board, Stats::NAME);
    add<Scoring>(board, Scoring::NAME);
    add<Select>(board, Select::NAME);
}
