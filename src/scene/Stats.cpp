/*
 * Builds a scrolling table with one line per board, showing the player's results, and lets the
 * player wipe them. build() makes the whole screen under one root group, and tearDown() takes it
 * apart again. The table is laid out by a text list whose y is the shared cursor: texts and stars
 * are placed at it, and separators and advance() move it on. A confirmed reset clears and saves
 * the user data first, then rebuilds the screen from it.
 */
#include "scene/Stats.h"
#include "core/TextOutline.h"

#include <algorithm>

#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/ImmersiveMode.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/Screen.h"
#include "core/StatsRecord.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "game/BoardLayouts.h"
#include "platform/Engine.h"

namespace {

constexpr double kStarsScale = 0.5;

void trace(const std::string& message) {
    if (UTL) UTL->trace("STA", message);
}

// Counts as 0 while there is no screen object, so the layout then starts from the top edge.
double safeTop() { return screen ? screen->safe.minY : 0; }

// The anchor makes x the edge a column lines up on: a right-aligned number ends at its x, however
// many digits it has. Center leaves the switch and gets 0.5.
double anchorFor(plat::TextAlign align) {
    switch (align) {
        case plat::TextAlign::Left: return 0;
        case plat::TextAlign::Right: return 1;
        case plat::TextAlign::Center: break;
    }
    return 0.5;
}

}  // namespace

// --- the line builder -------------------------------------------------------

plat::Ref<plat::Text> Stats::TextList::addText(plat::Group& group, double x, const std::string& msg,
                                               plat::TextAlign align) {
    // Leaves y alone, so the texts of one line can be added in any order. The item is also kept in
    // items_, which is how wipe() finds it later.
    plat::Engine* e = plat::engine();
    if (!e) return {};
    auto text = e->display().newText(group, plat::TextOptions{.text = msg,
                                                              .x = x,
                                                              .y = y,
                                                              .font = GameUI::uiFontName,
                                                              .fontSize = fontSizeText,
                                                              .align = align});
    if (plat::Text* t = text.get()) {
        t->anchorX = anchorFor(align);
        t->fill = {1, 1, 1, 1};
        textoutline::apply(t);
        items_.push_back(text);
    }
    return text;
}

plat::Ref<plat::Sprite> Stats::TextList::addStars(plat::Group& group, double x, int stars) {
    plat::Engine* e = plat::engine();
    if (!e || !CSH || !CSH->uiSheet || CSH->threestarSpriteSpec.frames.empty()) return {};
    auto sprite = e->display().newSprite(group, CSH->uiSheet, {CSH->threestarSpriteSpec});
    if (plat::Sprite* s = sprite.get()) {
        // Frames count from 1, and the first shows no stars: 0 gives frame 1, 3 gives frame 4, and
        // a stray 5 is held to frame 4 too.
        s->setFrame(std::clamp(stars, 0, 3) + 1);
        s->xScale = s->yScale = kStarsScale;
        s->x = x;
        s->y = y;
        items_.push_back(sprite);
    }
    return sprite;
}

// Draws a rule below the current line, then moves the cursor by 2 + h, so it belongs after the
// line's texts. With x1 = 10, x2 = 310, h = 2 and y = 100, the rule is 300 wide, centred at (160,
// 113), and y becomes 102 + 2 = 104. Without an engine y stays put.
plat::Ref<plat::Rect> Stats::TextList::addSeparator(plat::Group& group, double x1, double x2, double h) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    const double width = x2 - x1;
    auto rule = e->display().newRect(group, x1 + width / 2, y + 11 + h, width, h);
    if (plat::Rect* r = rule.get()) {
        r->x = x1 + width / 2;
        r->y = y + 11 + h;
        r->fill = {1, 1, 1, 1};
        r->alpha = SEPARATOR_ALPHA;
        items_.push_back(rule);
    }
    y += 2 + h;
    return rule;
}

// Removes the objects themselves, not just the references to them. The cursor is left where it
// was; buildList() starts a new list with its own y.
void Stats::TextList::wipe() {
    for (const plat::Ref<plat::DisplayObject>& item : items_) {
        if (plat::DisplayObject* o = item.get()) o->removeSelf();
    }
    items_.clear();
}

// --- what a line says ---------------------------------------------------------

Stats::LineTexts Stats::lineTexts(const BoardLayout& layout, const StatsRecord& record) {
    LineTexts texts;
    texts.board = layout.shortname.empty() ? layout.name : layout.shortname;
    texts.games = std::to_string(record.games);
    // Zero means nothing recorded, so the text stays empty and buildLine() leaves that column
    // blank. The games count is shown even at 0: a board never played reads "0" with no pegs,
    // moves or time.
    if (record.bestScore > 0) texts.pegs = std::to_string(record.bestScore);
    if (record.bestMoves > 0) texts.moves = std::to_string(record.bestMoves);
    if (record.bestTicks > 0) texts.time = secondsText(record.bestTicks);
    texts.stars = std::clamp(record.bestStars, 0, 3);
    return texts;
}

// --- building -------------------------------------------------------------------

void Stats::createScene(const SceneEvent&) {
    trace("createScene()");
    build();
}

void Stats::build() {
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    plat::Display& display = e->display();
    root_ = display.newGroup(*view);
    plat::Group& root = *root_;
    bkgndImage_ = newMenuBackground(e->display(), root);
    spinner_ = std::make_unique<Spinner>(root, SPINNER_ALPHA);
    buildList(root);
    // Needs the scrollGroup_ that buildList() has just made, so these two calls must keep their
    // order. The limits are set last, when the list and the buttons are in place.
    controls_.makeScroller(root, scrollGroup_);
    buildButtons(root);
    controls_.setLimits();
}

void Stats::buildList(plat::Group& parent) {
    // Not checked for null here, because build() returns early without an engine.
    plat::Engine* e = plat::engine();
    scrollGroup_ = e->display().newGroup(parent);
    plat::Group& group = *scrollGroup_;
    const ScreenArea s = measuredScreenArea();
    title_ = e->display().newText(group, plat::TextOptions{.text = "STATS",
                                                           .x = s.centerX,
                                                           .y = safeTop() + TITLE_GAP,
                                                           .font = GameUI::uiFontName,
                                                           .fontSize = TITLE_SIZE,
                                                           .align = plat::TextAlign::Center});
    if (plat::Text* t = title_.get()) {
        t->fill = {1, 1, 1, 1};
        textoutline::apply(t);
    }

    // The headers keep their distance below the title, notch or not.
    textList_ = TextList{};
    textList_.y = safeTop() + LIST_TOP;
    buildHeader(group);
    lines_.clear();
    lines_.reserve(static_cast<std::size_t>(BoardLayouts::count()));
    for (const BoardLayout& layout : BoardLayouts::all()) buildLine(group, layout);
}

void Stats::buildHeader(plat::Group& group) {
    TextList& tl = textList_;
    // The headings use the same column constants as buildLine(), so moving a column moves its
    // heading with it. The stars have no heading.
    tl.addText(group, BOARD_X, "BOARD", plat::TextAlign::Left);
    tl.addText(group, GAMES_X, "#GAMES", plat::TextAlign::Right);
    tl.addText(group, PEGS_X, "PEGS", plat::TextAlign::Right);
    tl.addText(group, MOVES_X, "MOVES", plat::TextAlign::Right);
    tl.addText(group, TIME_X, "TIME", plat::TextAlign::Right);
    tl.addSeparator(group, HEADER_RULE_X1, RULE_X2, HEADER_RULE_H);
    tl.advance();
}

void Stats::buildLine(plat::Group& group, const BoardLayout& layout) {
    static const StatsRecord kNothing{};
    // No user data and no record for this board both end in the blank record, so each board gets a
    // line whether played or not.
    const StatsRecord* found = USR && USR->data ? USR->data->stats.find(layout.key) : nullptr;
    const LineTexts texts = lineTexts(layout, found ? *found : kNothing);
    TextList& tl = textList_;
    // References for values that are not shown stay empty, so code reading a line must check them.
    Line line{.key = layout.key};
    line.board = tl.addText(group, BOARD_X, texts.board, plat::TextAlign::Left);
    line.games = tl.addText(group, GAMES_X, texts.games, plat::TextAlign::Right);
    if (!texts.pegs.empty()) line.pegs = tl.addText(group, PEGS_X, texts.pegs, plat::TextAlign::Right);
    line.stars = tl.addStars(group, STARS_X, texts.stars);
    if (!texts.moves.empty()) line.moves = tl.addText(group, MOVES_X, texts.moves, plat::TextAlign::Right);
    if (!texts.time.empty()) line.time = tl.addText(group, TIME_X, texts.time, plat::TextAlign::Right);
    tl.addSeparator(group, LINE_RULE_X1, RULE_X2);
    tl.advance();
    lines_.push_back(std::move(line));
}

void Stats::buildButtons(plat::Group& parent) {
    if (!GUI) return;
    controls_.makeBackButton(parent, [this] { goTo("scene.Options"); });
    // Placed from the right edge of the measured screen. It hangs under the root, not in the
    // scrolled group, and tearDown() destroys it separately from the controls.
    resetButton_ = GUI->makeButton(parent, "reset96x48", measuredScreenArea().width - RESET_RIGHT_GAP, DragPage::buttonsY(),
                                   [this](const plat::TouchEvent&) { askReset(); });
    controls_.makeArrow(parent);
}

// --- life of the scene -------------------------------------------------------------

void Stats::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    tearDown();
}

void Stats::tearDown() {
    // The controls go first, while the group their scroller was made for still exists. The
    // references are emptied along the way, so build() can start afresh.
    controls_.destroy();
    if (GUI) GUI->destroyButton(resetButton_);
    resetButton_.reset();
    textList_.wipe();
    lines_.clear();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    // Whatever is left (background, title, groups) goes with the root.
    if (plat::Group* r = root_.get()) r->removeSelf();
    root_.reset();
    bkgndImage_.reset();
    scrollGroup_.reset();
    title_.reset();
}

// --- reset --------------------------------------------------------------------------

void Stats::askReset() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    trace("reset?");
    // A weak pointer keeps nothing alive; it only lets the answer, which may come late, find out
    // whether alive_ has been released meanwhile.
    std::weak_ptr<int> alive = alive_;
    e->native().showAlert(plat::AlertRequest{.title = RESET_TITLE,
                                             .message = RESET_MESSAGE,
                                             .buttons = {RESET_NO, RESET_YES},
                                             .onComplete = [this, alive](int index) {
                                                 // Runs before the answer is looked at, so it happens
                                                 // after a "no" as well.
                                                 restoreImmersiveSticky();
                                                 // Buttons are numbered from 1 in the order given
                                                 // above: 2 is RESET_YES. Any other index leaves the
                                                 // results untouched, so swapping the buttons means
                                                 // changing this test.
                                                 if (index != 2) return;
                                                 resetProgress();
                                                 // Only a screen still up shows the cleared list.
                                                 if (!alive.expired()) rebuild();
                                             }});
}

void Stats::resetProgress() {
    if (!USR || !USR->data) return;
    trace("reset progress");
    // The save follows at once, so the cleared state is stored before the list is drawn again.
    USR->resetProgress();
    USR->save();
}

void Stats::rebuild() {
    // The whole screen again, from the top of the list.
    DragScroller* scroller = controls_.scroller();
    // Read into a plain bool before the teardown, which destroys this scroller; the pointer must
    // not be used after that.
    const bool listening = scroller && scroller->isAttached();
    controls_.detach();
    tearDown();
    build();
    // The new scroller is attached only if the old one was, so a screen that was not taking drags
    // does not begin to.
    if (listening) controls_.attach();
}
