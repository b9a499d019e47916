/*
 * Runs one game from its creation to its recording and release. build() settles the layout and the
 * practice mode, makes the layers and counters, then the board, which reports back through
 * setMoves(), setScore() and over(). onEnterFrame() drives the clock, the animations and the
 * board, and after the end counts frames up to the game-over overlay. playData carries the result
 * through all of this, while gameBegun_, gameOver_ and overlayShown_ decide whether the clock
 * runs, undo is possible and the game may be saved. destroy() records whatever was not yet
 * recorded, then takes everything down.
 */
#include "game/Implementation.h"

#include <algorithm>
#include <sstream>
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
#include "game/DailyBoard.h"
#include "game/GameScene.h"
#include "game/ImplementationParts.h"
#include "game/HoleView.h"
#include "game/OutlookLight.h"
#include "game/OutlookWorker.h"
#include "game/PlayDataJson.h"
#include "game/SavedGame.h"
#include "game/SoundPlayer.h"
#include "game/Spinner.h"
#include "game/UndoState.h"
#include "game/VictoryStarBurst.h"
#include "platform/Engine.h"

std::unique_ptr<Implementation> Game;

namespace {

// The play area: the screen less these margins.
constexpr double kMarginSide = 10, kMarginTop = 80, kMarginBottom = 10;

// Practice aids: the outlook light between the time and move counters' rows,
// left of them; the hint button below the undo button.
constexpr double kLightX = 370, kLightBelowSafeTop = 97.5;
// Fifty units below the undo button, which createUndoButton() places at 144 under the safe top;
// moving one means moving the other.
constexpr double kHintBelowSafeTop = 194;

double safeTop() { return screen ? screen->safe.minY : 0; }

// A uniform whole number lo..hi from the app's generator.
long long randomWhole(long long lo, long long hi) {
    // Falls back to the engine's generator, and with neither at hand to lo, so a random start then
    // becomes hole 1.
    if (UTL) return UTL->random().integer(lo, hi);
    if (plat::Engine* e = plat::engine()) return e->random().integer(lo, hi);
    return lo;
}

// An empty of 0 means that no starting hole exists yet and the player's first tap names it.
struct StartChoice {
    int empty;
    TapState tapState;
    const char* statusText;  // nullptr: none
};

// Turns the user's setting into a start on a board of n holes. An unknown setting acts like
// "choose", but shows no status text.
StartChoice startFor(const std::string& starthole, int n) {
    if (starthole == "default") return {1, TapState::ChoosePeg, "TAP PEG TO MOVE"};
    if (starthole == "random") return {static_cast<int>(randomWhole(1, n)), TapState::ChoosePeg, "TAP PEG TO MOVE"};
    if (starthole == "choose") return {0, TapState::ChooseStart, "TAP STARTING HOLE"};
    return {0, TapState::ChooseStart, nullptr};
}

}  // namespace

Implementation::Implementation() = default;
Implementation::~Implementation() { destroy(); }

// For one to three pegs the stars are 4 less the pegs: 2 pegs left give 2 stars. Any other count,
// 0 included, gives none.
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
    // A new game replaces whatever game was kept on file.
    discardSavedGame();
    build(scene, nullptr);
}

// Unlike the other create(), this leaves the kept file in place, so the game can still be
// continued if it is left before the next jump.
void Implementation::create(GameScene& scene, const SavedGame& saved) { build(scene, &saved); }

void Implementation::build(GameScene& scene, const SavedGame* saved) {
    // Leaving the old game through destroy() also records it, which needs its playData; that is
    // why this comes before the new one is made.
    if (scene_) destroy();  // one game at a time
    trace("create()");
    if (AUD) AUD->playSong("ingame");
    playData.emplace();
    if (const UserRecord* u = userData()) playData->layout = u->layout;
    // Later choices win: the user's layout first, then a pinned one for a new game, and a saved
    // game's own layout over both.
    if (pinned_ && !saved) playData->layout = pinned_->layout;
    day_ = DailyBoard::today().text();
    if (saved) {
        playData->layout = saved->layout;
        // The board list and a replay go on with the board continued.
        if (USR && USR->data) USR->data->layout = saved->layout;
    }
    reset();
    const UserRecord* u = userData();
    // Settled before createElements() and createBoard(), as both read practice_ to decide on the
    // aids. A continued game keeps the mode it was saved with, whatever the setting says now.
    practice_ = saved ? saved->practice : (u && u->wantPractice);
    playData->practice = practice_;
    scene_ = &scene;
    parts_ = std::make_unique<Parts>();
    parts_->actors = ActorList::create();
    if (plat::Group* view = scene.view.get()) createLayers(*view);
    createElements();
    createBoard(saved);
    if (board_) playData->score = board_->getCountOfOccupiedPositions();
    // Has to follow createBoard(), since the scale comes from the size of what the play layer
    // holds.
    fitBoard();
    updateStatus(true);
}

void Implementation::reset() {
    frameCount_ = 0;
    resumed_ = false;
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
    // A child of the play layer, so effects take on the board's scale and position from
    // fitBoard().
    effectsGroup = d.newGroup(*playLayer);
    backLayer->name = "back layer";
    playLayer->name = "play layer";
    foreLayer->name = "fore layer";
    statusLayer->name = "status layer";
    effectsGroup->name = "effects";
}

void Implementation::createElements() {
    // Without layers nothing visible is made and the members of parts_ stay null, so code that
    // uses them checks first.
    if (!backLayer) return;
    plat::Display& d = plat::engine()->display();
    const ScreenArea s = measuredScreenArea();
    parts_->background = newTintedPicture(d, *backLayer, s);
    parts_->backdrop = std::make_unique<Spinner>(*backLayer, 0.02);
    createTexts(s);
    createCounters();
    createUndoButton(s);
    if (practice_) createPracticeAids(s);
}

void Implementation::createPracticeAids(const ScreenArea& s) {
    parts_->light = std::make_unique<OutlookLight>(*statusLayer, kLightX, safeTop() + kLightBelowSafeTop);
    if (!GUI) return;
    parts_->hint = GUI->makeButton(*statusLayer, "hint64", s.width - 28, safeTop() + kHintBelowSafeTop,
                                   [this](const plat::TouchEvent&) { onHintPress(); });
    if (Button* b = parts_->hint.get()) {
        b->baseScale = 0.6;
        b->pressScale = 0.65;
        if (plat::DisplayObject* o = b->object().get()) {
            o->xScale = o->yScale = 0.6;
            o->alpha = 0.6;
            o->name = "hint button";
        }
    }
}

void Implementation::createTexts(const ScreenArea& s) {
    const UserRecord* u = userData();
    DancingText::Params p;
    p.group = statusLayer.get();
    p.fontName = GameUI::uiFontName;
    p.shadowOffset = 4;
    p.shadowAlpha = 0.5;
    // With no user record, the help text, time and moves are shown, while practice, hole numbers
    // and victory stars stay off.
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
    // The middle of the area below the top 80 units: on a screen 480 high, 80 + 400 / 2 = 280.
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

void Implementation::createBoard(const SavedGame* saved) {
    const UserRecord* u = userData();
    const BoardLayout* layout = BoardLayouts::byKey(playData->layout);
    // If the default layout is missing too, board_ stays null, and the rest of the controller has
    // to allow for that.
    if (!layout) {
        // A key from another edition of the catalogue: play the default board.
        layout = BoardLayouts::byKey(BoardLayouts::DEFAULT_KEY);
        if (!layout) return;
        playData->layout = layout->key;
    }
    // Set on the class, not on one board, and before the views are built, because each hole works
    // out its place through Board's static functions.
    Board::setLayout(*layout);
    StartChoice start = saved ? StartChoice{saved->startHole, TapState::ChoosePeg, "TAP PEG TO MOVE"}
                              : startFor(u ? u->starthole : std::string("default"), layout->n);
    // A pinned start counts only on its own layout and within its holes. Hole 40 pinned on a board
    // of 33 is ignored, and the user's setting stands.
    if (!saved && pinned_ && pinned_->layout == layout->key && pinned_->hole >= 1 && pinned_->hole <= layout->n)
        start = {pinned_->hole, TapState::ChoosePeg, "TAP PEG TO MOVE"};
    Board::Params params;
    params.game = this;
    params.layout = layout;
    params.empty = start.empty;
    params.tapState = start.tapState;
    params.sounds = sounds;
    params.undoToStart = practice_;
    if (plat::Group* layer = playLayer.get()) {
        parts_->boardViews = std::make_unique<BoardViews>(*layer, u && u->wantDrawNums, nullptr, u ? u->pegSet : 1);
        params.views = parts_->boardViews.get();
    }
    board_ = std::make_unique<Board>(params);
    if (start.statusText) setStatusText(start.statusText);
    // Needs board_ in place, and comes before the outlook is asked so that the question concerns
    // the restored position rather than the opening one.
    if (saved) resumeFrom(*saved);
    if (practice_) {
        outlook_ = std::make_unique<OutlookWorker>(*layout);
        askOutlook();
    }
}

// The stored jumps replayed on the new board; the clock goes on from the
// stored time, as a game already begun (and already counted).
void Implementation::resumeFrom(const SavedGame& saved) {
    board_->replay(saved.history);
    // The saved game had no undo left, so the shared undo state is cleared once the replay has
    // finished with it.
    if (!saved.undoValid) UndoState::shared().invalidate();
    playData->moves = board_->ndmoves();
    playData->ticks = saved.ticks;
    // Makes begin() skip the play count; onFirstInteraction() then starts the clock without
    // waiting for a tap.
    resumed_ = true;
    onFirstInteraction();
}

void Implementation::fitBoard() {
    plat::Group* layer = playLayer.get();
    if (!layer) return;
    const ScreenArea s = measuredScreenArea();
    const double areaW = s.width - 2 * kMarginSide, areaH = s.height - kMarginTop - kMarginBottom;
    const double w = layer->width(), h = layer->height();
    if (w <= 0 || h <= 0) return;
    // The tighter side decides, so the whole board fits. An area of 300 by 390 and a board of 600
    // by 650 give min(0.5, 0.6) = 0.5, and the leftover height is split evenly above and below.
    const double scale = std::min(areaW / w, areaH / h);
    layer->xScale = layer->yScale = scale;
    if (parts_->boardViews) parts_->boardViews->fitLabels(scale);
    // The content starts at the layer's origin, so its centre is (w/2, h/2).
    layer->x = kMarginSide + areaW / 2 - scale * w / 2;
    layer->y = kMarginTop + areaH / 2 - scale * h / 2;
    traceHoleCentres();
}

// "holes 1:x,y 2:x,y ...": where each hole's centre stands on the screen,
// so that a scripted run (the browser tests) can tap the board it is shown.
void Implementation::traceHoleCentres() const {
    const plat::Group* layer = playLayer.get();
    if (!UTL || !board_ || !layer) return;
    std::ostringstream line;
    line << "holes";
    // Positions are numbered from 1, and the first number without a hole ends the loop.
    for (int i = 1; const HoleView* hole = board_->hole(i); ++i)
        line << ' ' << i << ':' << layer->x + layer->xScale * hole->homeX() << ','
             << layer->y + layer->yScale * hole->homeY();
    trace(line.str());
}

void Implementation::begin() {
    if (!USR || resumed_) return;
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
    // One tick a frame, only between the first interaction and the end, and not while suspended.
    // The animations around it keep running during a suspension.
    if (gameBegun_ && !awaitingResume_ && !gameOver_) awardTicks(1);
    if (outlook_) pollOutlook();
    parts_->actors->update();
    if (board_) board_->update();
    // Tested after the board's update, so a game that ends within that update starts its closing
    // count in the same frame.
    if (gameBegun_ && gameOver_) stepAfterGameOver();
}

void Implementation::stepAfterGameOver() {
    ++ticksSinceGameOver_;
    // Compared with == so the picture is taken once, and placed before the overlay test so that a
    // visible overlay does not prevent it.
    if (ticksSinceGameOver_ == CAPTURE_FRAME) captureEndGameImage();
    if (overlayShown_) return;
    // Repeats each frame until the overlay shows, so a scene's hidePauseButton() must bear being
    // called again.
    if (ticksSinceGameOver_ > HIDE_PAUSE_AFTER) scene_->hidePauseButton();
    if (ticksSinceGameOver_ > OVERLAY_AFTER) showGameOverOverlay();
}

void Implementation::showGameOverOverlay() {
    // Set before updateStatus(), because canUndo() reads it: this is what shuts off undo in a
    // practice game. Recording also comes before the dialog's parameters are filled, so they
    // include the daily date.
    overlayShown_ = true;
    record();  // a practice game is recorded only now: until here undo may reopen it
    updateStatus(true);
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

void Implementation::suspend() {
    awaitingResume_ = true;
    saveProgress();
}

// ---- the game in progress on file ----

namespace {
plat::Files* engineFiles() {
    plat::Engine* e = plat::engine();
    return e ? &e->files() : nullptr;
}
}  // namespace

std::optional<SavedGame> Implementation::savedGame() const {
    // There is nothing worth keeping before the first interaction, after the end, or while the
    // starting hole is still to be chosen (startHole() is 0).
    if (!scene_ || !board_ || !playData || !gameBegun_ || gameOver_ || board_->startHole() == 0) return std::nullopt;
    SavedGame g;
    g.layout = playData->layout;
    g.startHole = board_->startHole();
    g.positions = board_->positions();
    g.history = board_->moveHistory();
    g.moves = board_->ndmoves();
    g.ticks = playData->ticks;
    g.undoValid = board_->canUndo();
    g.practice = practice_;
    return g;
}

void Implementation::saveProgress() {
    plat::Files* files = engineFiles();
    if (!files) return;
    // When there is no game to save, the file is left as it is; only discardSavedGame() removes
    // it.
    if (std::optional<SavedGame> g = savedGame()) g->save(*files);
}

void Implementation::discardSavedGame() {
    if (plat::Files* files = engineFiles()) SavedGame::discard(*files);
}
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
    // The board reports the score after every jump and every undo.
    saveProgress();
    // Every jump or undo changes the position, so the earlier answer no longer applies.
    if (outlook_) askOutlook();
}

void Implementation::onFirstInteraction() {
    // Later calls do nothing. The flag set here starts the clock and opens the way for undo and
    // saving.
    if (gameBegun_) return;
    gameBegun_ = true;
    if (parts_ && parts_->centreText) parts_->centreText->setState(DancingText::State::Conceal);
}

int Implementation::playMoves() const { return playData ? playData->moves : 0; }

void Implementation::setPlayMoves(int moves) {
    // Changes the number only; setMoves() also refreshes the counters.
    if (playData) playData->moves = moves;
}

void Implementation::over() {
    if (gameOver_ || !playData) return;
    // Set before the file is discarded: from here savedGame() returns nothing, so a later
    // saveProgress() cannot write the ended game back.
    gameOver_ = true;
    ticksSinceGameOver_ = 0;
    if (board_) {
        playData->moves = board_->ndmoves();
        playData->startHole = board_->startHole();
    }
    playData->didFinish = true;
    discardSavedGame();
    // Relies on the score from the board's last setScore(), so the board must report the final
    // count before it calls over().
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
    // A practice game waits, because an undo may still reopen it before the overlay.
    if (!practice_) record();
}

void Implementation::record() {
    // Reached from over(), the overlay and exiting(); the flag lets only the first of them count.
    // A game left unfinished arrives here through exiting().
    if (!playData || playData->hasBeenRecorded) return;
    if (USR) {
        USR->recordStats(*playData);
        // Runs before save(), so a single write holds both the statistics and the day's result.
        recordDaily();
        USR->save();
    }
    playData->hasBeenRecorded = true;
}

// A finished game of the day's board and hole, played without the aids,
// also counts for that day: the day the game was made, so a game that runs
// past midnight still counts for the day it began.
void Implementation::recordDaily() {
    // The didFinish test also guards startHole, which is filled in only when over() runs.
    if (!playData->didFinish || practice_ || !USR->data) return;
    std::optional<CalendarDate> day = CalendarDate::parse(day_);
    if (!day || !DailyBoard::forDate(*day).is(playData->layout, playData->startHole)) return;
    playData->dailyDate = day_;
    if (USR->data->daily.record(*day, playData->score)) trace("daily " + day_ + " " + std::to_string(playData->score));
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

// This and the getters below give null or an empty Ref when no game is built, or when the part was
// not made, as with a counter switched off.
const SevenDigitDisplay* Implementation::scoreDisplay() const { return parts_ ? parts_->score.get() : nullptr; }
const TPSTimeDisplay* Implementation::timeDisplay() const { return parts_ ? parts_->time.get() : nullptr; }
const TPSMoveDisplay* Implementation::moveDisplay() const { return parts_ ? parts_->moves.get() : nullptr; }
plat::Ref<Button> Implementation::undoButton() const { return parts_ ? parts_->undo : plat::Ref<Button>{}; }
const DancingText* Implementation::statusText() const { return parts_ ? parts_->statusText.get() : nullptr; }
const DancingText* Implementation::centreText() const { return parts_ ? parts_->centreText.get() : nullptr; }
const ActorList* Implementation::actors() const { return parts_ ? parts_->actors.get() : nullptr; }

// In practice undo goes on after the last jump, until the overlay comes.
bool Implementation::canUndo() const {
    if (practice_) return gameBegun_ && !overlayShown_ && board_ && board_->canUndo();
    return gameBegun_ && !gameOver_ && board_ && board_->canUndo();
}

void Implementation::updateStatus(bool forced) {
    if (!playData || !parts_) return;
    if (parts_->score) parts_->score->update(playData->score, forced);
    if (parts_->time) parts_->time->update(playData->ticks, forced);
    if (parts_->moves) parts_->moves->update(playData->moves, forced);
    if (Button* b = parts_->undo.get()) {
        const bool possible = canUndo();
        b->disabled = !possible;
        // A button disabled in the middle of a press would otherwise keep its focus.
        if (!possible) b->unfocus();
        if (plat::DisplayObject* o = b->object().get()) o->alpha = possible ? 0.6 : 0.1;
    }
}

void Implementation::onUndoPress() {
    if (!canUndo()) return;
    // The ended game is reopened first, because the undo reports through setScore(), and the save
    // made there writes nothing while gameOver_ is set.
    if (gameOver_) reopen();
    board_->undo();
}

// ---- developer statistics ----

void Implementation::debug() {
    if (!USR || !USR->data) return;
    StatsTable& stats = USR->data->stats;
    // Overwrites the figures of every layout in the catalogue with made-up ones.
    for (int i = 1; i <= BoardLayouts::count(); ++i) {
        const BoardLayout* layout = BoardLayouts::at(i);
        const int n = layout->n;
        StatsRecord& r = stats[layout->key];
        r.games = static_cast<int>(randomWhole(4, 18));
        const int best = static_cast<int>(randomWhole(1, 5));
        r.bestScore = best;
        // With n = 33 this lies between 30 * 38 + 1 = 1141 and 30 * 76 + 29 = 2309, so larger
        // boards get longer times.
        r.bestTicks = 30 * static_cast<int>(randomWhole(5 + n, 10 + 2 * n)) + static_cast<int>(randomWhole(1, 29));
        if (best >= 1 && best <= 3) r.bestStars = 4 - best;
        // The spread widens along the catalogue: for i = 16 the result is n - 1 to n - 3.
        r.bestMoves = n - static_cast<int>(randomWhole(1, 1 + i / 8));
    }
}

// ---- releasing ----

void Implementation::destroy() {
    // A null scene_ means no game is built, so a second call, such as the destructor's after an
    // explicit destroy(), does nothing.
    if (!scene_) return;
    // Records first, while playData and the daily details are still there.
    exiting();
    removeCapture();
    if (parts_) parts_->actors->destroy();
    if (parts_) {
        if (parts_->statusText) parts_->statusText->destroy();
        if (parts_->centreText) parts_->centreText->destroy();
    }
    outlook_.reset();  // stops and joins its thread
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
        if (parts_->light) parts_->light->destroy();
        if (GUI) GUI->destroyButton(parts_->hint);
    }
    parts_.reset();
    // The effects group goes before the play layer that contains it.
    for (auto* layer : {&effectsGroup, &statusLayer, &foreLayer, &playLayer, &backLayer}) {
        if (plat::Group* g = layer->get()) g->removeSelf();
        layer->reset();
    }
    playData.reset();
    // Cleared last; from here onEnterFrame() returns at once and the next build() finds no game to
    // take down.
    scene_ = nullptr;
}
