/*
 * Builds a scrolling list of boards under a fixed header and turns taps into scene changes. Rows
 * are appended where the column currently ends, so the spacer behind the header, today's row and
 * the boards must be added in that order. Frame work starts in willEnterScene, dragging and the
 * arrow's animation in enterScene; exitScene stops the frames and the dragging. The list position
 * is kept in the user data's scrolly, which taps write and createScene reads back. Each way out
 * ends in goTo, where leaving_ lets only the first change through.
 */
#include "scene/Select.h"
#include "core/TextOutline.h"

#include <algorithm>
#include <cmath>

#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/Screen.h"
#include "core/StatsRecord.h"
#include "core/TintedBackground.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/BoardLayouts.h"
#include "game/DailyBoard.h"
#include "game/Implementation.h"
#include "platform/Engine.h"

namespace {

// Places inside a board row, from its left edge and its centre line.
constexpr double kThumbX = 64;
constexpr double kNameX = 134, kNameDY = -36, kNameSize = 18;
constexpr double kHolesX = 134, kHolesDY = 12, kHolesSize = 48;
constexpr double kBestX = 214, kBestSize = 16;
// The three values stand at 0, 20 and 40 below the row's centre line, the first level with
// "BEST:".
constexpr double kValueX = 264, kValueSize = 16, kValueStep = 20;
constexpr double kStarsRightGap = 10, kStarsDY = 30;

// The today row: its lines from its left edge and centre line, and the
// arrow to the streak page at its right end, below the heading.
constexpr double kTodayTextX = 16, kTodayHeadingDY = -30, kTodayHeadingSize = 18;
constexpr double kTodayStatusDY = 2, kTodayLongestDY = 26, kTodayStatusSize = 16;
constexpr double kTodayArrowRight = 40, kTodayArrowDY = 14, kTodayArrowScale = 0.7, kTodayTextGap = 8;

// The header texts, from the top of the safe area.
constexpr double kTitleTop = 20, kTitleSize = 30;
constexpr double kSubtitleGap = 25, kSubtitle2Gap = 15, kSubtitleSize = 16;

constexpr double kArrowBoxScale = 0.7;  // of the back button's size
constexpr double kArrowDrop = 10, kArrowGrow = 1.05;

void trace(const std::string& message) {
    if (UTL) UTL->trace("SEL", message);
}

void playClick() {
    if (AUD) AUD->playSound("click");
}

// With leftAnchored, x is the text's left edge, as the rows need it; otherwise the default anchor
// stays, and the header passes the screen's centre as x.
plat::Ref<plat::Text> newLabel(plat::Group& parent, const std::string& text, double x, double y, double size,
                               bool leftAnchored) {
    plat::Engine* e = plat::engine();
    if (!e) return {};
    auto label = e->display().newText(parent, plat::TextOptions{.text = text,
                                                                .x = x,
                                                                .y = y,
                                                                .font = Select::FONT,
                                                                .fontSize = size,
                                                                .align = plat::TextAlign::Left});
    if (plat::Text* t = label.get(); t && leftAnchored) t->anchorX = 0;
    textoutline::apply(label.get());
    return label;
}

double safeTop() { return screen ? screen->safe.minY : 0; }
// Falls back to the full measured height when there is no screen object.
double safeBottom() { return screen ? screen->safe.maxY : measuredScreenArea().height; }

}  // namespace

// --- rows ---------------------------------------------------------------

void Select::Row::destroy() {
    // The tap handler captures the scene, so it is cleared before the object goes. Labels,
    // thumbnail and stars are not touched here; they belong to the row's group. A second call
    // finds back empty and does nothing.
    if (plat::DisplayObject* b = back.get()) {
        b->onTap = nullptr;
        b->removeSelf();
    }
    back.reset();
}

// A stored value of zero or less counts as no record. One peg left with no moves or time stored
// gives "1 left", "? moves" and "? seconds".
Select::BestLines Select::bestLines(const StatsRecord& stats) {
    BestLines lines;
    lines.left = stats.bestScore > 0 ? std::to_string(stats.bestScore) + " left" : "? left";
    lines.moves = stats.bestMoves > 0 ? std::to_string(stats.bestMoves) + " moves" : "? moves";
    lines.time = (stats.bestTicks > 0 ? secondsText(stats.bestTicks) : "?") + " seconds";
    return lines;
}

// --- scene events -------------------------------------------------------

void Select::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    plat::Display& display = e->display();
    bkgndImage_ = newMenuBackground(e->display(), *view);
    spinner_ = std::make_unique<Spinner>(*view, SPINNER_ALPHA);
    // Made before the header group, so that the header lies over the list.
    scrollGroup_ = display.newGroup(*view);
    scroller_ = std::make_unique<VerticalScrollPanel>(scrollGroup_.get());
    // Needed before the rows, because it works out headerHeight_, the height of the spacer row.
    createHeaderGroup(*view);
    createRows();
    // Runs once the rows are in, so the stored position is applied to the full column; without
    // user data the list starts at 0.
    scroller_->scrollTo(USR && USR->data ? USR->data->scrolly : 0.0);
    createHeader();
    createArrow(*view);
}

void Select::createHeaderGroup(plat::Group& parent) {
    headerGroup_ = plat::engine()->display().newGroup(parent);
    if (GUI)
        backButton_ = GUI->makeButton(*headerGroup_, "back64", BACK_X, safeTop() + BACK_TOP_GAP,
                                      [this](const plat::TouchEvent&) { leaveByBackButton(); });
    // Stands for the button's lower edge when there is no button to measure.
    double bottom = safeTop() + BACK_TOP_GAP;
    if (Button* b = backButton_.get()) {
        if (plat::DisplayObject* o = b->object().get()) {
            bottom = o->contentBounds().yMax;
            // A tap on the button is the button's, not the header's below it.
            o->onTap = [](const plat::TapEvent&) { return true; };
        }
    }
    // Rounded up to whole units so that the header never ends short of the button and its gap: a
    // sum of 95.25 becomes 96.
    headerHeight_ = std::ceil(bottom + HEADER_GAP);
}

// No peg count means today's board has not been played. A streak of 4 with 3 pegs left reads
// "STREAK 4", a dot, "TODAY 3 LEFT"; a count of 1 reads "SOLVED TODAY" instead.
std::string Select::todayStatus(int streak, std::optional<int> pegsToday) {
    std::string text = "STREAK " + std::to_string(streak);
    if (!pegsToday) return text + " \u00b7 NOT PLAYED TODAY";
    if (*pegsToday == 1) return text + " \u00b7 SOLVED TODAY";
    return text + " \u00b7 TODAY " + std::to_string(*pegsToday) + " LEFT";
}

void Select::createRows() {
    rows_.clear();
    // One more than the boards, for the spacer. Today's row is kept in today_ and takes no place
    // here.
    rows_.reserve(static_cast<std::size_t>(BoardLayouts::count()) + 1);
    // The spacer keeps the first real row clear of the header. Its empty layoutKey is how onRowTap
    // tells it from a board.
    addRow(Row{}, headerHeight_);
    addTodayRow();
    for (int i = 1; i <= BoardLayouts::count(); ++i) {
        const BoardLayout* layout = BoardLayouts::at(i);
        // A skipped board leaves no gap in rows_, so a position there is not a reliable board
        // number.
        if (!layout) continue;
        addRow(Row{.i = i, .layoutKey = layout->key}, ROW_HEIGHT);
    }
}

void Select::addRow(Row row, double height) {
    plat::Engine* e = plat::engine();
    VerticalScrollPanel* sp = scroller_.get();
    // Without a panel nothing is added to rows_ either, so the two stay in step.
    if (!e || !sp || !sp->panel) return;
    plat::Display& display = e->display();
    const plat::ContentMetrics& m = display.metrics();
    const double width = m.contentWidth;
    // Rows stack without gaps: this one starts where the column ends.
    const double top = sp->getHeight();

    row.group = display.newGroup(*sp->panel);
    plat::Group& g = *row.group;
    g.x = m.contentCenterX;
    // The group's origin is the row's centre, hence the half height: in a column 100 high, a row
    // of 80 is centred at 140 and ends at 180.
    g.y = top + height / 2;
    row.back = display.newImageRect(g, "images/scrollitempanel.png", width, height);
    // The plain rectangle keeps the row's size and its tap surface when the picture cannot be
    // made.
    if (!row.back) row.back = display.newRect(g, 0, 0, width, height);
    if (plat::DisplayObject* b = row.back.get()) b->alpha = ROW_ALPHA;
    if (const BoardLayout* layout = BoardLayouts::at(row.i); layout && row.i > 0)
        buildBoardRow(g, *layout, width);

    // Taken before the push_back below, so it is the place this row will get. The handlers keep
    // the index, not a pointer, because they outlive this call's copy of the row; the range tests
    // make them do nothing once rows_ has been cleared.
    const std::size_t index = rows_.size();
    if (plat::DisplayObject* b = row.back.get())
        b->onTap = [this, index](const plat::TapEvent&) {
            if (index < rows_.size()) onRowTap(rows_[index]);
            return true;
        };
    rows_.push_back(row);
    sp->insert(row.group, [this, index] {
        if (index < rows_.size()) rows_[index].destroy();
    });
}

// Follows addRow but keeps its parts in today_, as this row has two tap surfaces and starts play
// differently. On a day without a layout the row is left out and today_.layoutKey is not set here.
void Select::addTodayRow() {
    plat::Engine* e = plat::engine();
    VerticalScrollPanel* sp = scroller_.get();
    if (!e || !sp || !sp->panel) return;
    const DailyBoard daily = DailyBoard::forToday();
    if (!daily.layout) return;
    plat::Display& display = e->display();
    const plat::ContentMetrics& m = display.metrics();
    const double width = m.contentWidth, left = -width / 2;
    // Board and hole are fixed when the row is built, so a tap plays the board that the row names
    // even if the date has changed since.
    today_.layoutKey = daily.layout->key;
    today_.hole = daily.hole;
    today_.group = display.newGroup(*sp->panel);
    plat::Group& g = *today_.group;
    g.x = m.contentCenterX;
    g.y = sp->getHeight() + TODAY_ROW_HEIGHT / 2;
    today_.back = display.newImageRect(g, "images/scrollitempanel.png", width, TODAY_ROW_HEIGHT);
    if (!today_.back) today_.back = display.newRect(g, 0, 0, width, TODAY_ROW_HEIGHT);
    if (plat::DisplayObject* b = today_.back.get()) {
        b->alpha = ROW_ALPHA;
        b->onTap = [this](const plat::TapEvent&) {
            onTodayTap();
            return true;
        };
    }
    // Without user data the row still appears, with a streak of 0 and today's board shown as not
    // played.
    const Streak* streak = USR && USR->data ? &USR->data->daily : nullptr;
    today_.heading = newLabel(g, daily.rowText(), left + kTodayTextX, kTodayHeadingDY, kTodayHeadingSize, true);
    today_.status = newLabel(g, todayStatus(streak ? streak->current(daily.date) : 0,
                                            streak ? streak->pegsOn(daily.date) : std::nullopt),
                             left + kTodayTextX, kTodayStatusDY, kTodayStatusSize, true);
    today_.longest = newLabel(g, "LONGEST STREAK " + std::to_string(streak ? streak->longestStreak() : 0),
                              left + kTodayTextX, kTodayLongestDY, kTodayStatusSize, true);
    const double arrowX = width / 2 - kTodayArrowRight;
    // The right limit for the two lower lines. With an arrow it moves to the arrow's left edge: on
    // a width of 480, arrowX is 200, the side 44.8 and the limit 177.6.
    double textRight = arrowX;
    if (CSH && CSH->uiSheet) {
        if (auto index = CSH->uiSheetInfo.getFrameIndex("next64")) {
            const double side = 64 * kTodayArrowScale;
            today_.arrow = display.newImageRect(g, CSH->uiSheet, *index, side, side);
            if (plat::DisplayObject* o = today_.arrow.get()) {
                o->x = arrowX;
                o->y = kTodayArrowDY;
                // Returns true so that a tap on the arrow does not also start today's game through
                // the row behind it.
                o->onTap = [this](const plat::TapEvent&) {
                    playClick();
                    onStreakPress();
                    return true;
                };
                textRight = arrowX - side / 2;
            }
        }
    }
    // A long board name is narrowed to fit the row; the lines below end
    // before the arrow.
    const double full = width - 2 * kTodayTextX, room = textRight - kTodayTextGap - (left + kTodayTextX);
    for (auto [t, fits] : {std::pair{today_.heading.get(), full}, std::pair{today_.status.get(), room},
                           std::pair{today_.longest.get(), room}}) {
        // Only the width shrinks. The labels are anchored at the left, so they keep their left
        // edge: 500 units in a space of 448 give an xScale of 0.896.
        if (t && t->width() > fits) t->xScale = fits / t->width();
    }
    sp->insert(today_.group, [this] { destroyTodayRow(); });
}

// Clears the handlers of both tap surfaces before removing them, since they capture the scene.
// Each reference is reset, so a second call does nothing.
void Select::destroyTodayRow() {
    if (plat::DisplayObject* b = today_.back.get()) {
        b->onTap = nullptr;
        b->removeSelf();
    }
    today_.back.reset();
    if (plat::DisplayObject* a = today_.arrow.get()) {
        a->onTap = nullptr;
        a->removeSelf();
    }
    today_.arrow.reset();
}

void Select::buildBoardRow(plat::Group& row, const BoardLayout& layout, double width) {
    plat::Display& display = plat::engine()->display();
    const double left = -width / 2;  // the row's own coordinates: its centre is (0, 0)
    // Takes the place of a missing record, so the code below can use stats without testing for
    // null. Static, because stats is a reference to it.
    static const StatsRecord kNothing{};
    const StatsRecord* found = USR && USR->data ? USR->data->stats.find(layout.key) : nullptr;
    const StatsRecord& stats = found ? *found : kNothing;

    // Without the sheet the row only lacks its thumbnail; the text is placed the same.
    if (CSH && CSH->layoutSheet) {
        auto thumb = display.newImageRect(row, CSH->layoutSheet, layout.seq, CacheManager::LAYOUT_FRAME_WIDTH,
                                          CacheManager::LAYOUT_FRAME_HEIGHT);
        if (plat::Image* t = thumb.get()) t->x = left + kThumbX;
    }
    newLabel(row, layout.name, left + kNameX, kNameDY, kNameSize, true);
    newLabel(row, std::to_string(layout.n), left + kHolesX, kHolesDY, kHolesSize, true);
    newLabel(row, "BEST:", left + kBestX, 0, kBestSize, true);
    const BestLines lines = bestLines(stats);
    newLabel(row, lines.left, left + kValueX, 0, kValueSize, true);
    newLabel(row, lines.moves, left + kValueX, kValueStep, kValueSize, true);
    newLabel(row, lines.time, left + kValueX, 2 * kValueStep, kValueSize, true);

    if (CSH && CSH->uiSheet && !CSH->threestarSpriteSpec.frames.empty()) {
        auto stars = display.newSprite(row, CSH->uiSheet, {CSH->threestarSpriteSpec});
        if (plat::Sprite* s = stars.get()) {
            // Frames count from 1, so 0 to 3 stars are frames 1 to 4: two stars show frame 3. The
            // clamp keeps a stored value outside that range from asking for a frame beyond them.
            s->setFrame(std::clamp(stats.bestStars, 0, 3) + 1);
            // Anchored at its right edge, so the gap to the row's end stays 10 whatever the
            // sprite's width: x is 230 on a width of 480.
            s->anchorX = 1;
            s->x = width / 2 - kStarsRightGap;
            s->y = kStarsDY;
        }
    }
}

// Needs the header group and headerHeight_ from createHeaderGroup, and adds the strip and the
// titles to that same group.
void Select::createHeader() {
    plat::Engine* e = plat::engine();
    plat::Group* header = headerGroup_.get();
    if (!e || !header) return;
    plat::Display& display = e->display();
    const ScreenArea s = measuredScreenArea();

    // A second copy of the background covers the strip above the list, so
    // rows that scroll up disappear under it.
    headerImage_ = newTintedBackground(display, *header, areaAround(s.centerX, headerHeight_, s.width, s.height));
    if (plat::DisplayObject* h = headerImage_.get()) {
        // Puts the picture's bottom edge at headerHeight_. It has the full screen height, so the
        // rest reaches up beyond the top: with a height of 800 and a header of 96 it runs from
        // -704 to 96.
        h->anchorY = 1;
        // The strip is the header's: a tap on it reaches no row hidden below
        // it and counts as a tap on the spacer row at the top of the list.
        h->onTap = [this](const plat::TapEvent&) {
            if (!rows_.empty()) onRowTap(rows_.front());
            return true;
        };
    }
    if (Button* b = backButton_.get()) {
        // The button was put into the group before the strip, which would otherwise cover it.
        if (plat::DisplayObject* o = b->object().get()) o->toFront();
    }

    // The three lines are centred 20, 45 and 60 below the top of the safe area.
    const double top = safeTop() + kTitleTop;
    titleText_ = newLabel(*header, "SELECT BOARD", s.centerX, top, kTitleSize, false);
    subtitleText_ = newLabel(*header, "All Boards Have Single Peg Solutions", s.centerX, top + kSubtitleGap,
                             kSubtitleSize, false);
    subtitleText2_ = newLabel(*header, "From All Starting Positions", s.centerX,
                              top + kSubtitleGap + kSubtitle2Gap, kSubtitleSize, false);
}

void Select::createArrow(plat::Group& parent) {
    plat::Engine* e = plat::engine();
    if (!e || !GUI) return;
    // Used when there is no back button to measure. The box is then 0.7 * 64 = 44.8 wide, smaller
    // than the button inside it, so the arrow's edges are clipped.
    double side = 64;
    if (Button* b = backButton_.get()) {
        if (plat::DisplayObject* o = b->object().get()) side = o->width();
    }
    container_ = e->display().newContainer(parent, kArrowBoxScale * side, kArrowBoxScale * side);
    plat::Container* box = container_.get();
    if (!box) return;
    box->x = measuredScreenArea().centerX;
    box->y = safeBottom() - ARROW_BOTTOM_GAP;
    // No action: pressing it only clicks and grows like any button.
    downArrow_ = GUI->makeButton(*box, "back64", 0, 0, nullptr);
    if (Button* a = downArrow_.get()) {
        if (plat::DisplayObject* o = a->object().get()) {
            // The back button's image, turned a quarter, points down.
            o->rotation = -90;
            // Its tap is its own: the row under the hint is not opened by it.
            o->onTap = [](const plat::TapEvent&) { return true; };
        }
    }
}

void Select::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    frameCount_ = 0;
    if (AUD) AUD->playSong("title");
    // A listener left from an earlier entry is removed first, so that onFrame cannot run twice a
    // frame.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) { onFrame(); });
}

void Select::enterScene(const SceneEvent&) {
    trace("enterScene()");
    if (storyboard) storyboard->removeAll();
    // Dragging begins only here, when the scene has been entered, although the spinner and the
    // arrow's visibility are already updated from willEnterScene on.
    if (scroller_) scroller_->addEventListeners();
    startArrow();
}

void Select::startArrow() {
    plat::Engine* e = plat::engine();
    plat::Container* box = container_.get();
    if (!e || !box) return;
    plat::Transitions& tr = e->transitions();
    // Two tweens at once would both move and scale the same box, so a running one is cancelled
    // before the new one starts.
    if (arrowTransition_) tr.cancel(arrowTransition_);
    // There and back in every cycle, for as long as the screen is up.
    arrowTransition_ = tr.to(container_, plat::Tween{.time = ARROW_CYCLE_MS,
                                                     .easing = plat::Easing::ContinuousLoop,
                                                     .iterations = 0,
                                                     .y = box->y + kArrowDrop,
                                                     .xScale = kArrowGrow,
                                                     .yScale = kArrowGrow});
}

// The arrow's tween is not stopped here; goTo cancels it along with all other transitions, and
// destroyScene cancels it by its id.
void Select::exitScene(const SceneEvent&) {
    trace("exitScene()");
    if (scroller_) scroller_->removeEventListeners();
    stopFrames();
}

void Select::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    if (plat::DisplayObject* b = bkgndImage_.get()) b->removeSelf();
    bkgndImage_.reset();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    for (plat::Ref<plat::Text>* t : {&titleText_, &subtitleText_, &subtitleText2_}) {
        if (plat::Text* text = t->get()) text->removeSelf();
        t->reset();
    }
    // Goes before rows_ is cleared: the callbacks handed to the scroller look their row up in
    // rows_ and would skip it if the vector were already empty.
    if (scroller_) scroller_->destroy();
    scroller_.reset();
    rows_.clear();
    if (plat::Group* g = scrollGroup_.get()) g->removeSelf();
    scrollGroup_.reset();
    // The button is released before the group that holds it is removed.
    if (GUI) GUI->destroyButton(backButton_);
    backButton_.reset();
    if (plat::DisplayObject* h = headerImage_.get()) h->removeSelf();
    headerImage_.reset();
    if (plat::Group* g = headerGroup_.get()) g->removeSelf();
    headerGroup_.reset();
    // The tween works on container_, so it is cancelled before the box is removed.
    if (plat::Engine* e = plat::engine(); e && arrowTransition_) e->transitions().cancel(arrowTransition_);
    arrowTransition_ = 0;
    if (GUI) GUI->destroyButton(downArrow_);
    downArrow_.reset();
    if (plat::Container* box = container_.get()) box->removeSelf();
    container_.reset();
}

// --- per frame ------------------------------------------------------------

void Select::onFrame() {
    ++frameCount_;
    // Done before the test below, so the spinner turns even on a screen without an arrow.
    if (spinner_) spinner_->update();
    plat::Container* box = container_.get();
    if (!box || !scroller_ || !scroller_->panel) return;
    // The hint shows while there is list left to scroll to; at exactly the
    // threshold it stays as it is.
    const double y = scroller_->panel->y;
    if (y < ARROW_HIDE_Y) box->isVisible = false;
    else if (y > ARROW_HIDE_Y) box->isVisible = true;
}

// An id of 0 means no listener is registered, so repeated calls are harmless.
void Select::stopFrames() {
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}

// --- ways out ---------------------------------------------------------------

void Select::onRowTap(const Row& row) {
    // Once a change has begun, a further tap must not replace the chosen board while the screen
    // fades.
    if (leaving_) return;
    playClick();
    // Stored before the spacer test, so a tap on the header remembers the position too, though
    // only in memory; a tap on a board also saves it below.
    if (USR && USR->data && scroller_ && scroller_->panel) USR->data->scrolly = scroller_->panel->y;
    if (row.layoutKey.empty()) return;  // the header spacer: nothing more
    if (Game) Game->clearPinnedStart();  // a board of the list plays as the options say
    if (USR && USR->data) {
        USR->data->layout = row.layoutKey;
        USR->save();
    }
    trace("layout " + row.layoutKey);
    goTo("scene.Play");
}

// Today's board is played from its own hole; the stored board and options
// stay as they are.
void Select::onTodayTap() {
    // An empty key means that there is no board of the day to play.
    if (leaving_ || today_.layoutKey.empty()) return;
    playClick();
    if (USR && USR->data && scroller_ && scroller_->panel) {
        USR->data->scrolly = scroller_->panel->y;
        USR->save();
    }
    // The board and hole go to the game directly and not through the user data. The pin is set
    // before goTo, so it is in place when the play scene is asked for.
    if (Game) Game->pinStart({today_.layoutKey, today_.hole});
    trace("today " + today_.layoutKey + " hole " + std::to_string(today_.hole));
    goTo("scene.Play");
}

// Keeps the list position in memory without saving, unlike the ways into play and the back button.
void Select::onStreakPress() {
    if (leaving_) return;
    if (USR && USR->data && scroller_ && scroller_->panel) USR->data->scrolly = scroller_->panel->y;
    goTo("scene.Daily");
}

// Has no test of leaving_ of its own; a second press stores the position again and is then stopped
// in goTo.
void Select::leaveByBackButton() {
    if (USR && USR->data && scroller_ && scroller_->panel) {
        USR->data->scrolly = scroller_->panel->y;
        USR->save();
    }
    goTo("scene.Title");
}

// Reports the key as handled in both cases, and swallows it while a scene change is running.
// Unlike the back button, it does not store the list position.
bool Select::onBackKeyPress() {
    if (sceneChangeRunning()) return true;
    goTo("scene.Title");
    return true;
}

void Select::goTo(const char* sceneName) {
    if (!storyboard) return;
    // Tested before leaving_ is set, so asking for an unknown scene leaves this screen usable.
    if (!storyboard->hasScene(sceneName)) {
        trace(std::string("no scene ") + sceneName);
        return;
    }
    if (leaving_) return;
    leaving_ = true;
    // Ends the arrow's endless tween with everything else that is running. It comes before
    // gotoScene, so that nothing started for the change itself is cancelled.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    storyboard->gotoScene(sceneName, SceneOptions{.effect = "fadeOver", .time = LEAVE_MS});
}
