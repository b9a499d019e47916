#include "app/SceneRegistry.h"

#include <memory>

#include "app/PlaceholderScene.h"
#include "core/storyboard.h"
#include "dialog/CodeEntry.h"
#include "dialog/GameOver.h"
#include "dialog/Palette.h"
#include "dialog/Paused.h"
#include "scene/AdCut.h"
#include "scene/Info.h"
#include "scene/MoreGames.h"
#include "scene/Options.h"
#include "scene/Play.h"
#include "scene/Redo.h"
#include "scene/Splash.h"
#include "scene/Title.h"

namespace {

template <class T>
void add(Storyboard& board, const char* name) {
    board.registerScene(name, [] { return std::make_unique<T>(); });
}

// A screen that is not in the build yet still has somewhere to arrive.
void addPlaceholder(Storyboard& board, const char* name, const char* qaid, const char* label) {
    board.registerScene(name, [qaid, label] { return std::make_unique<PlaceholderScene>(qaid, label); });
}

}  // namespace

// One line per scene; a screen joins the game by adding its line here.
void registerScenes(Storyboard& board) {
    add<Splash>(board, "scene.Splash");
    add<Title>(board, "scene.Title");
    addPlaceholder(board, "scene.Select", "SEL.scene", "BOARD LIST");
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
}
