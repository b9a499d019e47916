#include "game/Implementation.h"

#include <algorithm>
#include <string>

#include "core/ActorList.h"
#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/DancingText.h"
#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/Screen.h"
#include "core/ScreenMetrics.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/TintedBackground.h"
#include "core/storyboard.h"
#include "game/Board.h"
#include "game/BoardViews.h"
#include "game/BoardLayouts.h"
#include "game/GameScene.h"
#include "game/PlayDataJson.h"
#include "game/SoundPlayer.h"
#include "game/Spinner.h"
#include "game/VictoryStarBurst.h"
#include "platform/Engine.h"

std::unique_ptr<Implementation> Game;

namespace {

// The play area: the screen less these margins.
constexpr double kMarginSide = 10, kMarginTop = 80, kMarginBottom = 10;

// Screen size as measured by SCR, else by the display itself.
ScreenArea screenSize() { return measuredScreenArea(); }

double safeTop() { return screen ? screen->safe.minY : 0; }

const UserRecord* userData() { return USR && USR->data ? &*USR->data : nullptr; }

// A uniform whole number lo..hi from the app's generator.
long long randomWhole(long long lo, long long hi) {
    if (UTL) return UTL->random().integer(lo, hi);
    if (plat::Engine* e = plat::engine()) return e->random().integer(lo, hi);
    return lo;
}

struct StartChoice {
    int empty;
    TapState tapState;
    const char* statusText;  // nullptr: none
};

StartChoice startFor(const std::string& starthole, int n) {
    if (starthole == "default") return {1, TapState::ChoosePeg, "TAP PEG TO MOVE"};
    if (starthole == "random") return {static_cast<int>(randomWhole(1, n)), TapState::ChoosePeg, "TAP PEG TO MOVE"};
    if (starthole == "choose") return {0, TapState::ChooseStart, "TAP STARTING HOLE"};
    return {0, TapState::ChooseStart, nullptr};
}

}  // namespace

// The elements of the play screen that the controller owns.
struct Implementation::Parts {
    std::unique_ptr<ActorList> actors;
    std::unique_ptr<BoardViews> boardViews;
    plat::Ref<plat::Image> background;
    std::unique_ptr<Spinner> backdrop;
    std::unique_ptr<DancingText> statusText;  // absent unless wantDrawHelp
    std::unique_ptr<DancingText> centreText;
    std::unique_ptr<SevenDigitDisplay> score;
    std::unique_ptr<TPSTimeDisplay> time;  // absent unless wantDrawTime
    std::unique_ptr<TPSMoveDisplay> moves;  // absent unless wantDrawMoves
    plat::Ref<Button> undo;
};

Implementation::Implementation() = default;
Implementation::~Implementation() { destroy(); }

GameResult Implementation::resultFor(int pegsLeft) {
    switch (pegsLeft) {
        case 1: return {"EXCELLENT!", 3};
        case 2: return {"GREAT!", 2};
        case 3: return {"GOOD!", 1};
        default: return {"GAME OVER", 0};
    }
}

void Implementation::playSound(const std::string& id) {
    if (sounds)
        sounds->playSound(id);
    else if (AUD)
        AUD->playSound(id);
}

void Implementation::trace(const std::string& text) {
    if (UTL) UTL->trace("GAM", text);
}

// ---- creating a game ----

void Implementation::create(GameScene& scene) {
    if (scene_) destroy();  // one game at a time
    trace("create()");
    if (AUD) AUD->playSong("ingame");
    playData.emplace();
    if (const UserRecord* u = userData()) playData->layout = u->layout;
    reset();
    scene_ = &scene;
    parts_ = std::make_unique<Parts>();
    parts_->actors = ActorList::create();
    if (plat::Group* view = scene.view.get()) createLayers(*view);
    createElements();
    createBoard();
    if (board_) playData->score = board_->getCountOfOccupiedPositions();
    fitBoard();
    updateStatus(true);
}

void Implementation::reset() {
    frameCount_ = 0;
    gameBegun_ = false;
    awaitingResume_ = false;
    gameOver_ = false;
    ticksSinceGameOver_ = 0;
    overlayShown_ = false;
}

void Implementation::createLayers(plat::Group& view) {
    plat::Display& d = plat::engine()->display();
    backLayer = d.newGroup(view);
    playLayer = d.newGroup(view);
    foreLayer = d.newGroup(view);
    statusLayer = d.newGroup(view);
    effectsGroup = d.newGroup(*playLayer);
    backLayer->name = "back layer";
    playLayer->name = "play layer";
    foreLayer->name = "fore layer";
    statusLayer->name = "status layer";
    effectsGroup->name = "effects";
}

void Implementation::createElements() {
    if (!backLayer) return;
    plat::Display& d = plat::engine()->display();
    const ScreenArea s = screenSize();
    parts_->background = newTintedPicture(d, *backLayer, {s.width, s.height, s.centerX, s.centerY});
    parts_->backdrop = std::make_unique<Spinner>(*backLayer, 0.02);
    createTexts(s);
    createCounters();
    createUndoButton(s);
}

void Implementation::createTexts(const ScreenArea& s) {
    const UserRecord* u = userData();
    DancingText::Params p;
    p.group = statusLayer.get();
    p.fontName = GameUI::uiFontName;
    p.shadowOffset = 4;
    p.shadowAlpha = 0.5;
    if (!u || u->wantDrawHelp) {
        p.text = "TAP TO SET START";
        p.x = s.centerX, p.y = safeTop() + 40;
        p.fontSize = 24, p.xspacing = 16;
        parts_->statusText = std::make_unique<DancingText>(p);
        parts_->statusText->setAlphaDeltas(0.05, -0.04);
        parts_->statusText->xAmplitude = 2;
        parts_->statusText->yAmplitude = 5;
        parts_->statusText->setState(DancingText::State::Hidden);
    }
    p.text = "DONE";
    p.x = s.centerX, p.y = 80 + (s.height - 80) / 2;
    p.fontSize = 48, p.xspacing = 36;
    parts_->centreText = std::make_unique<DancingText>(p);
    parts_->centreText->setAlphaDeltas(0.05, -0.04);
    parts_->centreText->setState(DancingText::State::Hidden);
}

void Implementation::createCounters() {
    if (!GUI || !CSH) return;
    const UserRecord* u = userData();
    const double top = safeTop();
    plat::Group& layer = *statusLayer;
    parts_->score = GUI->newSevenDigitDisplay(layer, 452, top + 40, 46, CSH->uiSheet, CSH->bignumSpriteSpec);
    parts_->score->setAlpha(0.9);
    if (!u || u->wantDrawTime)
        parts_->time = GUI->newTPSTimeDisplay(layer, 464, top + 85, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
    if (!u || u->wantDrawMoves)
        parts_->moves = GUI->newTPSMoveDisplay(layer, 464, top + 110, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
}

void Implementation::createUndoButton(const ScreenArea& s) {
    if (!GUI) return;
    // Below the safe top like the displays above it, so a notch does not push
    // the move count onto the button.
    parts_->undo = GUI->makeButton(*statusLayer, "undo64", s.width - 28, safeTop() + 144,
                                   [this](const plat::TouchEvent&) { onUndoPress(); });
    if (Button* b = parts_->undo.get()) {
        b->baseScale = 0.6;
        b->pressScale = 0.65;
        if (plat::DisplayObject* o = b->object().get()) o->xScale = o->yScale = 0.6;
    }
}

void Implementation::createBoard() {
    const UserRecord* u = userData();
    const BoardLayout* layout = BoardLayouts::byKey(playData->layout);
    if (!layout) {
        // A key from another edition of the catalogue: play the default board.
        layout = BoardLayouts::byKey(BoardLayouts::DEFAULT_KEY);
        if (!layout) return;
        playData->layout = layout->key;
    }
    Board::setLayout(*layout);
    const StartChoice start = startFor(u ? u->starthole : std::string("default"), layout->n);
    Board::Params params;
    params.game = this;
    params.layout = layout;
    params.empty = start.empty;
    params.tapState = start.tapState;
    params.sounds = sounds;
    if (plat::Group* layer = playLayer.get()) {
        parts_->boardViews = std::make_unique<BoardViews>(*layer, u && u->wantDrawNums, nullptr, u ? u->pegSet : 1);
        params.views = parts_->boardViews.get();
    }
    board_ = std::make_unique<Board>(params);
    if (start.statusText) setStatusText(start.statusText);
}

void Implementation::fitBoard() {
    plat::Group* layer = playLayer.get();
    if (!layer) return;
    const ScreenArea s = screenSize();
    const double areaW = s.width - 2 * kMarginSide, areaH = s.height - kMarginTop - kMarginBottom;
    const double w = layer->width(), h = layer->height();
    if (w <= 0 || h <= 0) return;
    const double scale = std::min(areaW / w, areaH / h);
    layer->xScale = layer->yScale = scale;
    if (parts_->boardViews) parts_->boardViews->fitLabels(scale);
    // The content starts at the layer's origin, so its centre is (w/2, h/2).
    layer->x = kMarginSide + areaW / 2 - scale * w / 2;
    layer->y = kMarginTop + areaH / 2 - scale * h / 2;
}

void Implementation::begin() {
    if (!USR) return;
    USR->incPlayCount();
    USR->save();
}

// ---- the frame ----

void Implementation::onEnterFrame(const plat::FrameEvent&) {
    if (!scene_) return;
    ++frameCount_;
    if (parts_->backdrop) parts_->backdrop->update();
    if (parts_->statusText) parts_->statusText->update();
    if (parts_->centreText) parts_->centreText->update();
    if (gameBegun_ && !awaitingResume_ && !gameOver_) awardTicks(1);
    parts_->actors->update();
    if (board_) board_->update();
    if (gameBegun_ && gameOver_) stepAfterGameOver();
}

void Implementation::stepAfterGameOver() {
    ++ticksSinceGameOver_;
    if (ticksSinceGameOver_ == CAPTURE_FRAME) captureEndGameImage();
    if (overlayShown_) return;
    if (ticksSinceGameOver_ > HIDE_PAUSE_AFTER) scene_->hidePauseButton();
    if (ticksSinceGameOver_ > OVERLAY_AFTER) showGameOverOverlay();
}

void Implementation::showGameOverOverlay() {
    overlayShown_ = true;
    if (storyboard && playData) {
        SceneOptions options;
        options.effect = "fade";
        options.time = 300;
        options.isModal = true;
        options.params = *playData;
        storyboard->showOverlay("dialog.GameOver", options);
    }
    saveEndGameImage();
}

void Implementation::suspend() { awaitingResume_ = true; }
void Implementation::unsuspend() { awaitingResume_ = false; }

// ---- the board's reports ----

void Implementation::setStatusText(const std::string& text) {
    if (parts_ && parts_->statusText) parts_->statusText->setText(text, DancingText::State::Reveal);
}

void Implementation::setMoves(int count) {
    if (!playData) return;
    playData->moves = count;
    updateStatus(true);
}

void Implementation::setScore(int count) {
    if (!playData) return;
    playData->score = count;
    updateStatus(true);
}

void Implementation::onFirstInteraction() {
    if (gameBegun_) return;
    gameBegun_ = true;
    if (parts_ && parts_->centreText) parts_->centreText->setState(DancingText::State::Conceal);
}

int Implementation::playMoves() const { return playData ? playData->moves : 0; }

void Implementation::setPlayMoves(int moves) {
    if (playData) playData->moves = moves;
}

void Implementation::over() {
    if (gameOver_ || !playData) return;
    gameOver_ = true;
    ticksSinceGameOver_ = 0;
    if (board_) playData->moves = board_->ndmoves();
    playData->didFinish = true;
    const GameResult result = resultFor(playData->score);
    updateStatus(true);
    awardStars(result.stars);
    if (parts_ && parts_->centreText) parts_->centreText->setText(result.text, DancingText::State::Reveal);
    const UserRecord* u = userData();
    if (u && u->wantDrawStars) {
        if (result.stars > 0 && board_ && effectsGroup) {
            VictoryStarBurst stars(*effectsGroup, *parts_->actors);
            board_->createVictoryStars(stars, result.stars);
        }
        playSound("victory");
    }
    record();
}

void Implementation::record() {
    if (!playData || playData->hasBeenRecorded) return;
    if (USR) {
        USR->recordStats(*playData);
        USR->save();
    }
    playData->hasBeenRecorded = true;
}

void Implementation::exiting() { record(); }

// ---- counters and undo ----

void Implementation::awardTicks(int amount) {
    if (!playData) return;
    playData->ticks += amount;
    updateStatus(true);
}

void Implementation::awardStars(int amount) {
    if (playData) playData->stars = amount;
}

const SevenDigitDisplay* Implementation::scoreDisplay() const { return parts_ ? parts_->score.get() : nullptr; }
const TPSTimeDisplay* Implementation::timeDisplay() const { return parts_ ? parts_->time.get() : nullptr; }
const TPSMoveDisplay* Implementation::moveDisplay() const { return parts_ ? parts_->moves.get() : nullptr; }
plat::Ref<Button> Implementation::undoButton() const { return parts_ ? parts_->undo : plat::Ref<Button>{}; }
const DancingText* Implementation::statusText() const { return parts_ ? parts_->statusText.get() : nullptr; }
const DancingText* Implementation::centreText() const { return parts_ ? parts_->centreText.get() : nullptr; }
const ActorList* Implementation::actors() const { return parts_ ? parts_->actors.get() : nullptr; }

bool Implementation::canUndo() const { return gameBegun_ && !gameOver_ && board_ && board_->canUndo(); }

void Implementation::updateStatus(bool forced) {
    if (!playData || !parts_) return;
    if (parts_->score) parts_->score->update(playData->score, forced);
    if (parts_->time) parts_->time->update(playData->ticks, forced);
    if (parts_->moves) parts_->moves->update(playData->moves, forced);
    if (Button* b = parts_->undo.get()) {
        const bool possible = canUndo();
        b->disabled = !possible;
        if (!possible) b->unfocus();
        if (plat::DisplayObject* o = b->object().get()) o->alpha = possible ? 0.6 : 0.1;
    }
}

void Implementation::onUndoPress() {
    if (canUndo()) board_->undo();
}

void Implementation::cheat() {
    if (board_) board_->undo();
}

// ---- the end-of-game capture ----

void Implementation::removeCapture() {
    if (plat::Image* c = capture_.get()) c->removeSelf();
    capture_.reset();
}

void Implementation::captureEndGameImage() {
    trace("capture() begin");
    removeCapture();
    if (plat::Group* layer = foreLayer.get()) {
        capture_ = plat::engine()->display().captureScreen(*layer);
        if (plat::Image* c = capture_.get()) c->isVisible = false;
    }
    trace("capture() end");
}

void Implementation::saveEndGameImage() {
    trace("capsave() begin");
    if (plat::Image* c = capture_.get(); c && c->w > 0) {
        const ScreenArea s = screenSize();
        c->x = s.centerX, c->y = s.centerY;
        c->h = c->h * 480 / c->w;
        c->w = 480;
        c->isVisible = true;
        plat::Engine* e = plat::engine();
        e->display().save(*c, e->files().path(CAPTURE_FILE, plat::BaseDir::Temporary), 70);
        c->isVisible = false;
    }
    trace("capsave() end");
}

// ---- developer statistics ----

void Implementation::debug() {
    if (!USR || !USR->data) return;
    StatsTable& stats = USR->data->stats;
    for (int i = 1; i <= BoardLayouts::count(); ++i) {
        const BoardLayout* layout = BoardLayouts::at(i);
        const int n = layout->n;
        StatsRecord& r = stats[layout->key];
        r.games = static_cast<int>(randomWhole(4, 18));
        const int best = static_cast<int>(randomWhole(1, 5));
        r.bestScore = best;
        r.bestTicks = 30 * static_cast<int>(randomWhole(5 + n, 10 + 2 * n)) + static_cast<int>(randomWhole(1, 29));
        if (best >= 1 && best <= 3) r.bestStars = 4 - best;
        r.bestMoves = n - static_cast<int>(randomWhole(1, 1 + i / 8));
    }
}

// ---- releasing ----

void Implementation::destroy() {
    if (!scene_) return;
    exiting();
    removeCapture();
    if (parts_) parts_->actors->destroy();
    if (parts_) {
        if (parts_->statusText) parts_->statusText->destroy();
        if (parts_->centreText) parts_->centreText->destroy();
    }
    if (board_) board_->destroy();
    board_.reset();
    if (parts_) {
        for (auto* display : {static_cast<DigitDisplay*>(parts_->score.get()),
                              static_cast<DigitDisplay*>(parts_->time.get()),
                              static_cast<DigitDisplay*>(parts_->moves.get())})
            if (display) display->destroy();
        if (plat::Image* bg = parts_->background.get()) bg->removeSelf();
        if (parts_->backdrop) parts_->backdrop->destroy();
        if (GUI) GUI->destroyButton(parts_->undo);
    }
    parts_.reset();
    for (auto* layer : {&effectsGroup, &statusLayer, &foreLayer, &playLayer, &backLayer}) {
        if (plat::Group* g = layer->get()) g->removeSelf();
        layer->reset();
    }
    playData.reset();
    scene_ = nullptr;
}
