/*
 * Builds and runs the overlay that shows a finished game's result. createScene lays out the score,
 * records, badges and buttons on a DialogPanel, willEnterScene starts the music, the frame
 * listener and the unfolding, and enterScene adds the thumbnail. Later pieces are placed from
 * earlier ones, so the order of creation matters. The ways out share leaving_, so the first one
 * taken wins: the buttons and the settings text go through the AdDecision made at creation, the
 * back key straight to the storyboard. In a practice game a replay can take the thumbnail's place;
 * it advances with the frames, and a touch or the back key ends it.
 */
#include "dialog/GameOver.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/BoardLayouts.h"
#include "game/ParTable.h"
#include "game/PlayDataJson.h"
#include "platform/Engine.h"

namespace {

// Places, in screen x and in y from the screen's centre.
constexpr double kTextLeft = 230;
constexpr double kScoreY = -138, kScoreSize = 48;
constexpr double kStarsX = 105, kStarsY = -150;
constexpr double kRecordSize = 28, kRecordPitch = 30, kRecordsBelowScore = 72;
constexpr double kButtonsAboveBottom = 140, kButtonPitch = 80;
constexpr double kSettingsSize = 32, kSettingsBelowRedo = 6;
constexpr double kThumbInset = 16;  // left of a quarter of the screen width; below the centre
// Practice games: under the settings text, the replay button and after it
// the line that says so.
constexpr double kPracticeY = 150, kPracticeSize = 24, kPracticeTextGap = 40;
constexpr double kReplayScale = 0.5;

// Award badges: glow and badge sizes, and their place beside their line.
constexpr double kScoreGlow = 160, kScoreBadge = 96, kScoreBadgeGap = 44, kScoreBadgeRise = 10;
constexpr double kLineGlow = 80, kLineBadge = 48, kLineBadgeGap = 28, kLineBadgeDrop = 4;
constexpr double kGlowAlpha = 0.3, kBadgeStartScale = 4;

const plat::Color kWhite{1, 1, 1, 1};
const plat::Color kSettingsShadow{0.2f, 0.2f, 0.2f, 0.5f};

bool wantDrawStars() {
    const UserRecord* u = userData();
    return u && u->wantDrawStars;
}

// A copy, or a default StatsRecord when there is no user, no layout name or no entry for the
// board, so createRecords has values to print in every case.
StatsRecord boardRecord(const std::string& layout) {
    const UserRecord* u = userData();
    if (!u || layout.empty()) return {};
    const StatsRecord* r = u->stats.find(layout);
    return r ? *r : StatsRecord{};
}

// Holds for text anchored at its left edge, as newLeftText makes it: x is then the left end, and
// the scaled width reaches from there to the right one.
double rightEdge(const plat::Text& t) { return t.x + t.width() * t.xScale; }

// Anchor 0 makes x the left edge, so lines of different lengths start in one column and rightEdge
// can measure them. An empty Ref from newUiText is passed on, so callers check the result.
plat::Ref<plat::Text> newLeftText(plat::Group& parent, const std::string& text, double size, double x,
                                  double y) {
    auto t = GameUI::newUiText(parent, text, x, y, size);
    if (plat::Text* p = t.get()) {
        p->anchorX = 0;
        p->fill = kWhite;
    }
    return t;
}

// Gives an empty Ref when the sheet is not loaded or has no such frame; callers must check. The
// size is used for both width and height.
plat::Ref<plat::Image> uiFrame(plat::Group& parent, const char* frame, double size) {
    if (!CSH || !CSH->uiSheet) return {};
    auto index = CSH->uiSheetInfo.getFrameIndex(frame);
    if (!index) return {};
    return plat::engine()->display().newImageRect(parent, CSH->uiSheet, *index, size, size);
}

}  // namespace

void GameOver::trace(const char* tag, const std::string& message) {
    if (UTL) UTL->trace(tag, message);
}

// ---- creation ----

void GameOver::createScene(const SceneEvent& event) {
    trace("OVR", "createScene()");
    playData_ = event.params.get<PlayData>();
    // Decided once, before the view and engine are checked; leaveFor uses this decision for
    // whichever way out is pressed.
    ad_ = AdDecision::decide("OVR.AD");
    // Without a view or an engine panel_ stays empty, and the later stages test it before they use
    // it.
    if (!view || !plat::engine()) return;
    panel_ = std::make_unique<DialogPanel>(*view, PANEL_HEIGHT);
    plat::Group* p = panel_->panel.get();
    if (!p) return;
    // A score of exactly 1 earns the applause. It is noted here and played in willEnterScene.
    applause_ = playData_.score == 1;
    // createAwards measures the score and record lines, and createSettingsText measures the redo
    // button, so those have to be made first.
    createScore(*p);
    if (wantDrawStars()) createStars(*p);
    createRecords(*p);
    createAwards(*p);
    startTahdah();
    createButtons(*p);
    createSettingsText(*p);
    if (playData_.practice) createPractice(*p);
    // The practice line's place: a practice game is no result to send.
    else if (playData_.didFinish)
        share_ = std::make_unique<ShareControl>(*p, kTextLeft, kPracticeY, playData_, [this] { return !leaving_ && !replay_; });
}

// The game's aids make its result no record: the overlay says so, gives the
// par of the start and offers a line that plays to it.
void GameOver::createPractice(plat::Group& parent) {
    // Empty when the table has no par for this layout and start hole; the text then names no
    // number. A par of 3 gives "PRACTICE  PAR 3".
    const std::optional<int> par = ParTable::par(playData_.layout, playData_.startHole);
    std::string text = par ? "PRACTICE  PAR " + std::to_string(*par) : std::string("PRACTICE GAME");
    // A button needs both GUI and a stored line to play. With one, the text moves right from x 230
    // to 270 and the button goes to 250; without one, the text keeps the left edge.
    const bool canReplay = GUI && !ParTable::line(playData_.layout, playData_.startHole).empty();
    practiceText_ = newLeftText(parent, text, kPracticeSize, kTextLeft + (canReplay ? kPracticeTextGap : 0), kPracticeY);
    if (!canReplay) return;
    replayButton_ = GUI->makeButton(parent, "play64", kTextLeft + kPracticeTextGap / 2, kPracticeY,
                                    [this](const plat::TouchEvent&) { onReplayPress(); });
    // The object is scaled directly as well, so the button has half its size from the start and
    // not just after something applies baseScale.
    if (Button* b = replayButton_.get()) {
        b->baseScale = kReplayScale;
        b->pressScale = kReplayScale + 0.05;
        if (plat::DisplayObject* o = b->object().get()) o->xScale = o->yScale = kReplayScale;
    }
}

void GameOver::onReplayPress() {
    const BoardLayout* layout = BoardLayouts::byKey(playData_.layout);
    plat::Engine* e = plat::engine();
    plat::Group* p = panel_ ? panel_->panel.get() : nullptr;
    // The replay_ test keeps a second press from replacing a running replay and its catcher.
    if (replay_ || leaving_ || !layout || !e || !p || !view) return;
    trace("OVR", "onReplayPress");
    // Hidden, not removed, because endReplay shows the same group again.
    if (plat::Group* t = thumbnail_.get()) t->isVisible = false;
    replay_ = std::make_unique<ParReplay>(*p, panel_->area.width / 4 - kThumbInset, kThumbInset, THUMB_HEIGHT, *layout,
                                          playData_.startHole, ParTable::line(playData_.layout, playData_.startHole));
    const ScreenArea& a = panel_->area;
    // Lies on the view and not on the panel, and spans the whole screen, so touches beside the
    // band end the replay too. Being outside the panel, it has to be removed separately, which
    // endReplay does.
    replayCatcher_ = e->display().newRect(*view, a.centerX, a.centerY, a.width, a.height);
    replayCatcher_->isVisible = false;
    replayCatcher_->isHitTestable = true;
    // The start of a touch is enough to end the replay. Returning true in each phase marks the
    // touch as handled, so it does not also count for what lies underneath.
    replayCatcher_->onTouch = [this](const plat::TouchEvent& t) {
        if (t.phase == plat::TouchPhase::Began) endReplay();
        return true;
    };
}

// Does nothing when no replay runs, so destroyScene can call it without asking. The catcher and
// the back key end a replay through it as well.
void GameOver::endReplay() {
    if (!replay_) return;
    replay_.reset();
    if (plat::Rect* r = replayCatcher_.get()) {
        r->onTouch = nullptr;
        r->removeSelf();
    }
    replayCatcher_.reset();
    if (plat::Group* t = thumbnail_.get()) t->isVisible = true;
}

void GameOver::createScore(plat::Group& parent) {
    scoreText_ = newLeftText(parent, "SCORE: " + std::to_string(playData_.score), kScoreSize, kTextLeft, kScoreY);
}

void GameOver::createStars(plat::Group& parent) {
    if (!CSH || !CSH->uiSheet) return;
    stars_ = plat::engine()->display().newSprite(parent, CSH->uiSheet, {CSH->threestarSpriteSpec});
    if (plat::Sprite* s = stars_.get()) {
        // The clamp keeps the place between 1 and 4 whatever the record holds: 2 stars select
        // place 3, and a value of 7 selects place 4, as 3 does.
        s->setFrame(std::clamp(playData_.stars, 0, 3) + 1);  // place k shows k - 1 stars
        s->x = kStarsX;
        s->y = kStarsY;
    }
}

void GameOver::createRecords(plat::Group& parent) {
    const StatsRecord r = boardRecord(playData_.layout);
    const plat::Text* score = scoreText_.get();
    const double scoreBottom = score ? score->y + score->height() / 2 : kScoreY;
    // The y of the second of three lines; the pitch puts the others 30 above and 30 below it. When
    // there is no score text, kScoreY stands in for that text's bottom edge.
    const double middle = scoreBottom + kRecordsBelowScore;
    // The order is a rule: createAwards and createAward find a line by its award's index, so moves
    // must stay at 1 and time at 2.
    const std::string lines[] = {"BEST SCORE:  " + std::to_string(r.bestScore),
                                 "BEST MOVES:  " + std::to_string(r.bestMoves),
                                 "BEST TIME:  " + secondsText(r.bestTicks)};
    for (int i = 0; i < 3; ++i)
        recordLines_[i] = newLeftText(parent, lines[i], kRecordSize, kTextLeft, middle + (i - 1) * kRecordPitch);
}

void GameOver::createAwards(plat::Group& parent) {
    if (const plat::Text* s = scoreText_.get(); s && playData_.isBestScore)
        createAward(parent, Award::Score, kScoreBadge, rightEdge(*s) + kScoreBadgeGap, s->y - kScoreBadgeRise);
    // The moves and time badges stand in one column beside the longer line.
    const plat::Text* moves = recordLines_[1].get();
    const plat::Text* time = recordLines_[2].get();
    // Counts just the lines that get a badge. If both do and they end at x 400 and 430, both
    // badges go to 430 + 28 = 458; if the moves line alone does, its badge goes to 428.
    double right = 0;
    if (moves && playData_.isBestMoves) right = std::max(right, rightEdge(*moves));
    if (time && playData_.isBestTime) right = std::max(right, rightEdge(*time));
    if (moves && playData_.isBestMoves)
        createAward(parent, Award::Moves, kLineBadge, right + kLineBadgeGap, moves->y + kLineBadgeDrop);
    if (time && playData_.isBestTime)
        createAward(parent, Award::Time, kLineBadge, right + kLineBadgeGap, time->y + kLineBadgeDrop);
}

// A glow under a badge; the line the badge belongs to is drawn over both.
// After a short wait the glow fades in and the badge drops in from four
// times its size.
void GameOver::createAward(plat::Group& parent, Award a, double size, double x, double y) {
    const bool isScore = a == Award::Score;
    // A long line would push the badge past the right edge of the screen:
    // it moves in as far as that takes, its glow with it.
    x = std::min(x, panel_->area.maxX - size / 2);
    // Stored under the award's index, where onFrame looks for the glow it has to move.
    AwardParts& parts = awards_[index(a)];
    parts.glow = uiFrame(parent, "glow64", isScore ? kScoreGlow : kLineGlow);
    parts.badge = uiFrame(parent, "awardhighscore", size);
    for (plat::Image* img : {parts.glow.get(), parts.badge.get()})
        if (img) img->x = x, img->y = y;
    if (plat::Image* g = parts.glow.get()) {
        g->additive = true;
        // The fade starts after a wait of 200 ms; without this the glow would stand there at full
        // strength until then.
        g->alpha = 0;
    }
    // Index 0 in recordLines_ is the best score, but the score's badge stands beside the big score
    // text, so that one is taken instead.
    const plat::Ref<plat::Text>& line = isScore ? scoreText_ : recordLines_[index(a)];
    if (plat::Text* t = line.get()) t->toFront();

    plat::Transitions& tr = plat::engine()->transitions();
    const auto ease = plat::Easing::InQuint;
    // Changes alpha alone, because onFrame sets the glow's rotation and scale on each frame and
    // would overwrite them. Both animations end 900 ms after they are made: 200 of waiting and 700
    // of motion, slow at first and fastest at the end.
    tr.to(parts.glow, {.time = AWARD_MS, .delay = AWARD_DELAY_MS, .easing = ease, .alpha = kGlowAlpha});
    tr.from(parts.badge, {.time = AWARD_MS,
                          .delay = AWARD_DELAY_MS,
                          .easing = ease,
                          .xScale = kBadgeStartScale,
                          .yScale = kBadgeStartScale,
                          .alpha = 0.0});
}

void GameOver::startTahdah() {
    if (!playData_.isBestScore && !playData_.isBestMoves && !playData_.isBestTime) return;
    // One sound, however many records were set. The callback uses this, so destroyScene has to
    // cancel a timer that is still pending; a fired timer clears its id first, so there is nothing
    // left to cancel.
    tahdahTimer_ = plat::engine()->timers().performWithDelay(TAHDAH_MS, [this] {
        tahdahTimer_ = 0;
        if (AUD) AUD->playSound("tahdah");
    });
}

void GameOver::createButtons(plat::Group& parent) {
    if (!GUI) return;
    const double cx = panel_->area.centerX;
    // 380 / 2 - 140 puts the row 50 below the centre. It starts at the middle of the screen and
    // runs right in steps of 80, clear of the thumbnail's side.
    const double y = PANEL_HEIGHT / 2 - kButtonsAboveBottom;
    buttons_.redo = GUI->makeButton(parent, "redo64", cx, y, [this](const plat::TouchEvent&) { onRedoPress(); });
    buttons_.list = GUI->makeButton(parent, "list64", cx + kButtonPitch, y,
                                    [this](const plat::TouchEvent&) { onListPress(); });
    buttons_.home = GUI->makeButton(parent, "home64", cx + 2 * kButtonPitch, y,
                                    [this](const plat::TouchEvent&) { onHomePress(); });
}

// No button: the first touch event it receives acts, without feedback.
void GameOver::createSettingsText(plat::Group& parent) {
    if (!GUI) return;
    // Stands when there is no redo button: the text then hangs from the row's own y. Otherwise the
    // button's lower edge replaces it, with centerY taken off to turn a screen y into one on the
    // panel.
    double top = PANEL_HEIGHT / 2 - kButtonsAboveBottom;
    if (Button* redo = buttons_.redo.get())
        if (plat::DisplayObject* o = redo->object().get()) top = o->contentBounds().yMax - panel_->area.centerY;
    settingsText_ = GUI->newShadowText(parent, kTextLeft, top + kSettingsBelowRedo, "Change settings",
                                       GameUI::uiFontName, kSettingsSize, plat::TextAlign::Left, kWhite,
                                       kSettingsShadow);
    if (plat::Group* g = settingsText_->group.get()) {
        g->anchorX = 0;
        g->anchorY = 0;
        g->onTouch = [this](const plat::TouchEvent&) {
            onSettingsTouch();
            return true;
        };
    }
}

// ---- entering ----

void GameOver::willEnterScene(const SceneEvent&) {
    trace("OVR", "willEnterScene()");
    if (AUD) {
        AUD->playSong("gameover");
        if (applause_) AUD->playSound("applause");
    }
    frame_ = 0;
    // Drops a listener left from an earlier entry, so that no frame is counted twice.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
    if (panel_) {
        panel_->unfold(UNFOLD_MS);
        panel_->fadeInDimming(DIM_MS);
    }
}

void GameOver::enterScene(const SceneEvent&) {
    trace("OVR", "enterScene()");
    if (plat::Group* p = panel_ ? panel_->panel.get() : nullptr) createThumbnail(*p);
}

// The capture the game controller saved in the frame that showed us.
void GameOver::createThumbnail(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    thumbnail_ = e->display().newGroup(parent);
    plat::Group* g = thumbnail_.get();
    g->alpha = 0;
    g->x = panel_->area.width / 4 - kThumbInset;
    g->y = kThumbInset;
    auto image = e->display().newImage(*g, e->files().path(CAPTURE_FILE, plat::BaseDir::Temporary));
    plat::Image* img = image.get();
    // A missing capture gives no image, and a height of 0 would break the division below. The
    // group stays in thumbnail_, empty and transparent.
    if (!img || img->h <= 0) {
        trace("END", "no capture to show");
        if (img) img->removeSelf();
        return;
    }
    // The height decides the scale. A capture of 1136 by 640 is scaled by 0.4375 to a width of
    // 497, or 501 with the frame's 2 on each side, so its centre must stay at least 250.5 from the
    // left edge.
    const double scale = THUMB_HEIGHT / img->h;
    img->xScale = img->yScale = scale;
    const double framedWidth = img->w * scale + 2 * THUMB_FRAME;
    // A wide screen's capture is wide too: it moves right as far as it takes
    // to keep its frame on the screen.
    g->x = std::max(g->x, panel_->area.minX + framedWidth / 2);
    auto frame = e->display().newRect(*g, 0, 0, framedWidth, THUMB_HEIGHT + 2 * THUMB_FRAME);
    frame->fill = {0, 0, 0, 1};
    // The black rectangle is made after the image and would cover it; at the bottom of the group,
    // just its border shows.
    g->insert(0, frame);
    e->transitions().to(thumbnail_, {.time = THUMB_FADE_MS, .alpha = 1.0});
    trace("END", "thumbnail shown");
}

// Each glow turns a degree a frame and pulses by a tenth of its size.
void GameOver::onFrame() {
    ++frame_;
    if (replay_) replay_->update();
    const double turn = frame_ % 360;
    // At 0.05 radians a frame one pulse takes about 126 frames, and the scale stays between 0.9
    // and 1.1.
    const double pulse = 0.1 * std::sin(0.05 * frame_);
    struct Motion {
        double rotation, scale;
    };
    // In the order of Award. The moves glow turns against the other two, and the score glow grows
    // while the other two shrink, so no two of them move alike.
    const Motion motions[AWARD_COUNT] = {{turn, 1 + pulse}, {-turn, 1 - pulse}, {turn, 1 - pulse}};
    for (int i = 0; i < AWARD_COUNT; ++i) {
        plat::Image* g = awards_[i].glow.get();
        if (!g) continue;
        g->rotation = motions[i].rotation;
        g->xScale = g->yScale = motions[i].scale;
    }
}

// ---- leaving ----

void GameOver::exitScene(const SceneEvent&) {
    trace("OVR", "exitScene()");
    // From here the glows stand still and a running replay gets no more updates while the band
    // folds.
    stopFrames();
    if (panel_) panel_->fold(FOLD_MS);
}

void GameOver::destroyScene(const SceneEvent&) {
    trace("OVR", "destroyScene()");
    stopFrames();
    // Has to come before the panel goes: the replay was built on it, and the catcher lies on the
    // view, where destroying the panel would not remove it.
    endReplay();
    if (GUI) GUI->destroyButton(replayButton_);
    replayButton_.reset();
    practiceText_.reset();
    share_.reset();
    if (plat::Engine* e = plat::engine(); e && tahdahTimer_) e->timers().cancel(tahdahTimer_);
    tahdahTimer_ = 0;
    if (GUI)
        for (const plat::Ref<Button>* b : {&buttons_.redo, &buttons_.list, &buttons_.home}) GUI->destroyButton(*b);
    buttons_ = {};
    if (settingsText_) settingsText_->destroy();
    settingsText_.reset();
    if (panel_) panel_->destroy();  // everything else lies on the panel
    panel_.reset();
    // The objects went with the panel, so it is enough to clear the Refs; the accessors then
    // report nothing shown.
    scoreText_.reset();
    stars_.reset();
    recordLines_ = {};
    awards_ = {};
    thumbnail_.reset();
}

// An id of 0 means that no listener is set, so repeated calls do no harm, as when exitScene and
// destroyScene both make one.
void GameOver::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

// Finds a button by the frame name it was made with. The replay button is not among them: "play64"
// gives an empty Ref, and replayButton() returns it.
plat::Ref<Button> GameOver::button(const std::string& frame) const {
    if (frame == "redo64") return buttons_.redo;
    if (frame == "list64") return buttons_.list;
    if (frame == "home64") return buttons_.home;
    return {};
}

void GameOver::onRedoPress() {
    trace("OVR", "onRedoPress");
    leaveFor("scene.Redo");
}

void GameOver::onListPress() {
    trace("OVR", "onListPress");
    leaveFor("scene.Select");
}

void GameOver::onHomePress() {
    trace("OVR", "onHomePress");
    leaveFor("scene.Title");
}

void GameOver::onSettingsTouch() {
    // Tested before the trace because each phase of a touch arrives here: the first one leaves,
    // and the rest return without another line in the log.
    if (leaving_) return;
    trace("OVR", "onHomePress");
    leaveFor("scene.Options");
}

// leaving_ is set before the ad decision takes over and is not cleared again, so presses during an
// ad or the fade are ignored.
void GameOver::leaveFor(const char* target) {
    if (leaving_) return;
    leaving_ = true;
    ad_.leaveFor(target, {.effect = "fadeOver", .time = LEAVE_MS});
}

// During a replay the key ends just the replay, and a second press leaves. It returns true in
// every case, also when a way out is already under way, so the key counts as handled.
bool GameOver::onBackKeyPress() {
    if (replay_) {
        endReplay();
        return true;
    }
    if (leaving_) return true;
    leaving_ = true;
    // Stops movements still running, such as the unfolding or a badge's drop. It comes before
    // gotoScene so that it cannot catch transitions started by the scene change.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    if (storyboard) storyboard->gotoScene("scene.Redo", {.effect = "fadeOver", .time = BACK_KEY_MS});
    return true;
}
