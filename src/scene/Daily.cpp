/*
 * Shows today's board, the streaks and a calendar of daily results, one month at a time.
 * createScene() fixes the date and builds the parts that stay; buildCalendar() fills a group of
 * its own, which showMonth() rebuilds when an arrow changes the month offset. Entering starts the
 * frame listener that turns the spinner, and leaving stops it. Both ways out, back and play, pass
 * through goTo(), which lets only the first one through.
 */
#include "scene/Daily.h"

#include <algorithm>

#include "core/AudioManager.h"
#include "core/CacheManager.h"
#include "core/GameUI.h"
#include "core/MeasuredScreen.h"
#include "core/MenuBackground.h"
#include "core/Screen.h"
#include "core/Streak.h"
#include "core/TextOutline.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "core/storyboard.h"
#include "game/BoardLayouts.h"
#include "game/DailyBoard.h"
#include "game/Implementation.h"
#include "platform/Engine.h"

namespace {

// From the top of the safe area.
constexpr double kTitleY = 32, kTitleSize = 36;
constexpr double kBoardY = 74, kHoleY = 100, kLineSize = 20;
constexpr double kStreakY = 142, kStreakSize = 30, kStreakLeftX = 130, kStreakRightX = 350;
constexpr double kMonthY = 188, kMonthSize = 28, kMonthArrowX = 60, kArrowScale = 0.6;
constexpr double kWeekdayY = 222, kWeekdaySize = 16;
constexpr double kGridTop = 240;
// The grid: seven columns 60 wide from x = 30, rows at most 72 high, and
// ending 104 above the bottom of the safe area (the buttons and the key).
constexpr double kCellW = 60, kGridLeft = 30, kMaxRowH = 72, kGridBottomGap = 104;
constexpr double kDayNumberSize = 14, kPegsSize = 22, kStarSize = 28;
// The key line stands 40 + 52 = 92 above the safe bottom, just under the grid, which ends at 104.
constexpr double kKeySize = 16, kKeyAboveButtons = 52;
constexpr double kButtonX = 40, kButtonsAboveBottom = 40;

double safeTop() { return screen ? screen->safe.minY : 0; }
double safeBottom() { return screen ? screen->safe.maxY : measuredScreenArea().height; }

void trace(const std::string& message) {
    if (UTL) UTL->trace("DAY", message);
}

plat::Ref<plat::Text> label(plat::Group& parent, const std::string& text, double x, double y, double size,
                            double anchorX = 0.5) {
    auto t = GameUI::newUiText(parent, text, x, y, size, plat::TextAlign::Center);
    if (plat::Text* p = t.get()) {
        p->anchorX = anchorX;
        p->fill = {1, 1, 1, 1};
        textoutline::apply(p);
    }
    return t;
}

// Counts in whole months so that a step over New Year needs no special case. January 2025 with
// offset -1 is 2025 * 12 + 0 - 1 = 24299, which splits into year 2024 and remainder 11, so
// December 2024.
CalendarDate firstOfMonth(const CalendarDate& today, int offset) {
    int index = today.year * 12 + (today.month - 1) + offset;
    return {index / 12, index % 12 + 1, 1};
}

// Null until user data is there; the callers then show streaks of 0 and a calendar without
// results.
const Streak* streakRecord() { return USR && USR->data ? &USR->data->daily : nullptr; }

}  // namespace

std::string Daily::monthTitle(int year, int month) {
    static const char* const kNames[12] = {"JANUARY", "FEBRUARY", "MARCH",     "APRIL",   "MAY",      "JUNE",
                                           "JULY",    "AUGUST",   "SEPTEMBER", "OCTOBER", "NOVEMBER", "DECEMBER"};
    // Keeps the table index within 0 to 11; a month out of range shows the year alone.
    if (month < 1 || month > 12) return std::to_string(year);
    return std::string(kNames[month - 1]) + " " + std::to_string(year);
}

std::vector<Daily::Cell> Daily::monthCells(const CalendarDate& first, const CalendarDate& today,
                                           const Streak* streak) {
    // Blank cells with day 0 push the first day into its weekday's column, Monday being column 0.
    // A month of 31 days that starts on a Wednesday gets 2 blanks and 33 cells in all; the last
    // row is not filled up.
    std::vector<Cell> cells(static_cast<std::size_t>(first.weekday()));
    const int days = CalendarDate::daysInMonth(first.year, first.month);
    for (int d = 1; d <= days; ++d) {
        const CalendarDate date{first.year, first.month, d};
        cells.push_back({d, streak ? streak->pegsOn(date) : std::nullopt, date == today});
    }
    return cells;
}

void Daily::createScene(const SceneEvent&) {
    trace("createScene()");
    plat::Engine* e = plat::engine();
    if (!e || !view) return;
    // Read once and kept, so the header, the calendar and the play button agree on the day even if
    // midnight passes while the page is open.
    today_ = DailyBoard::today();
    monthOffset_ = 0;
    background_ = newMenuBackground(e->display(), *view);
    spinner_ = std::make_unique<Spinner>(*view, 0.05);
    page_ = e->display().newGroup(*view);
    buildHeader(*page_);
    calendar_ = e->display().newGroup(*page_);
    const double bottom = safeBottom() - kGridBottomGap;
    gridTop_ = safeTop() + kGridTop;
    // Six rows fit any month: at most 6 blanks and 31 days make 37 cells. With a safe area from 0
    // to 700 the grid runs from 240 to 596, so rows are about 59.3 high; from 0 to 800 they would
    // be 76 and are held at 72.
    rowHeight_ = std::min(kMaxRowH, (bottom - gridTop_) / 6);
    // The buttons come before the calendar, because buildCalendar() also sets which month arrows
    // are enabled.
    buildButtons(*page_);
    buildCalendar();
}

void Daily::buildHeader(plat::Group& parent) {
    const ScreenArea s = measuredScreenArea();
    const double top = safeTop();
    const DailyBoard daily = DailyBoard::forDate(today_);
    label(parent, "TODAY'S BOARD", s.centerX, top + kTitleY, kTitleSize);
    // Without a layout for the day the board lines are left out, while the streaks and weekday
    // names still appear.
    if (daily.layout) {
        label(parent, daily.layout->name, s.centerX, top + kBoardY, kLineSize);
        std::string hole = "HOLE " + std::to_string(daily.hole);
        if (std::optional<int> par = daily.par()) hole += "  \u00b7  PAR " + std::to_string(*par);
        label(parent, hole + "  \u00b7  " + today_.text(), s.centerX, top + kHoleY, kLineSize);
    }
    const Streak* streak = streakRecord();
    label(parent, "STREAK " + std::to_string(streak ? streak->current(today_) : 0), kStreakLeftX, top + kStreakY,
          kStreakSize);
    label(parent, "LONGEST " + std::to_string(streak ? streak->longestStreak() : 0), kStreakRightX, top + kStreakY,
          kStreakSize);
    static const char* const kDays[7] = {"MO", "TU", "WE", "TH", "FR", "SA", "SU"};
    for (int i = 0; i < 7; ++i)
        label(parent, kDays[i], kGridLeft + kCellW * (i + 0.5), top + kWeekdayY, kWeekdaySize);
    label(parent, "STAR: SOLVED TO ONE PEG   NUMBER: PEGS LEFT", s.centerX,
          safeBottom() - kButtonsAboveBottom - kKeyAboveButtons, kKeySize);
}

void Daily::buildCalendar() {
    plat::Engine* e = plat::engine();
    plat::Group* cal = calendar_.get();
    if (!e || !cal) return;
    // Each removeSelf() takes the child out of the list, which is what ends this loop.
    while (!cal->children().empty()) {
        const auto last = cal->children().back();
        last->removeSelf();
    }
    const ScreenArea s = measuredScreenArea();
    const CalendarDate first = firstOfMonth(today_, monthOffset_);
    if (plat::Text* m = monthText_.get()) m->removeSelf();
    monthText_ = label(*cal, monthTitle(first.year, first.month), s.centerX, safeTop() + kMonthY, kMonthSize);
    plat::Display& d = e->display();
    const std::vector<Cell> cells = monthCells(first, today_, streakRecord());
    for (std::size_t i = 0; i < cells.size(); ++i) {
        const Cell& c = cells[i];
        if (c.day == 0) continue;
        // Cell 9 is column 2 of row 1: x = 30 + 60 * 2.5 = 180, and y is one and a half rows below
        // the grid's top.
        const double x = kGridLeft + kCellW * (static_cast<double>(i % 7) + 0.5);
        const double y = gridTop_ + rowHeight_ * (static_cast<double>(i / 7) + 0.5);
        auto box = d.newRect(*cal, x, y, kCellW - 4, rowHeight_ - 4);
        if (plat::Rect* r = box.get()) {
            r->fill = {1, 1, 1, 1};
            r->alpha = c.today ? 0.35 : 0.12;
        }
        label(*cal, std::to_string(c.day), x - kCellW / 2 + 6, y - rowHeight_ / 2 + 12, kDayNumberSize, 0);
        if (!c.pegs) continue;
        // One peg left earns a star. If the sheet or its frame is missing, control falls through
        // to the label below and the day shows the number 1 instead.
        if (*c.pegs == 1 && CSH && CSH->uiSheet) {
            if (auto index = CSH->uiSheetInfo.getFrameIndex("star32")) {
                auto star = d.newImageRect(*cal, CSH->uiSheet, *index, kStarSize, kStarSize);
                if (plat::Image* st = star.get()) {
                    st->x = x + 6;
                    st->y = y + 4;
                }
                continue;
            }
        }
        label(*cal, std::to_string(*c.pegs), x + 6, y + 4, kPegsSize);
    }
    // Offsets run from -MONTHS_BACK to 0, the current month. At either end the matching arrow is
    // disabled and dimmed, so there are no future months to page to.
    const bool canGoBack = monthOffset_ > -MONTHS_BACK, canGoOn = monthOffset_ < 0;
    for (auto [button, on] : {std::pair{&prevButton_, canGoBack}, std::pair{&nextButton_, canGoOn}}) {
        if (Button* b = button->get()) {
            b->disabled = !on;
            if (plat::DisplayObject* o = b->object().get()) o->alpha = on ? 1 : 0.4;
        }
    }
}

void Daily::buildButtons(plat::Group& parent) {
    if (!GUI) return;
    const ScreenArea s = measuredScreenArea();
    const double y = safeBottom() - kButtonsAboveBottom;
    backButton_ = GUI->makeButton(parent, "back64", kButtonX, y, [this](const plat::TouchEvent&) { goTo("scene.Select"); });
    playButton_ = GUI->makeButton(parent, "play64", s.width - kButtonX, y, [this](const plat::TouchEvent&) { onPlayPress(); });
    const double my = safeTop() + kMonthY;
    // The arrows belong to the page and not to the calendar group, so they survive the rebuild
    // that their own press sets off.
    prevButton_ = GUI->makeButton(parent, "back64", kMonthArrowX, my, [this](const plat::TouchEvent&) {
        showMonth(monthOffset_ - 1);
    });
    nextButton_ = GUI->makeButton(parent, "next64", s.width - kMonthArrowX, my, [this](const plat::TouchEvent&) {
        showMonth(monthOffset_ + 1);
    });
    for (Button* b : {prevButton_.get(), nextButton_.get()}) {
        if (!b) continue;
        // Resting and pressed scales are 0.6 and 0.65; the object is set to the resting one here
        // so that it already appears at that size.
        b->baseScale = kArrowScale;
        b->pressScale = kArrowScale + 0.05;
        if (plat::DisplayObject* o = b->object().get()) o->xScale = o->yScale = kArrowScale;
    }
}

void Daily::showMonth(int offset) {
    // Holds the range whatever the caller passes; a request that ends on the month already shown
    // rebuilds nothing.
    offset = std::clamp(offset, -MONTHS_BACK, 0);
    if (offset == monthOffset_) return;
    monthOffset_ = offset;
    buildCalendar();
}

void Daily::onPlayPress() {
    const DailyBoard daily = DailyBoard::forDate(today_);
    // Checked before pinning, so a press during the way out cannot change the start that the next
    // scene will use.
    if (!daily.layout || leaving_) return;
    if (Game) Game->pinStart({daily.layout->key, daily.hole});
    trace("play " + daily.layout->key + " hole " + std::to_string(daily.hole));
    goTo("scene.Play");
}

void Daily::willEnterScene(const SceneEvent&) {
    trace("willEnterScene()");
    if (AUD) AUD->playSong("title");
    // Entering again must not leave two listeners, or the spinner would be updated twice a frame.
    stopFrames();
    frameListener_ = addEnterFrame([this](const plat::FrameEvent&) {
        if (spinner_) spinner_->update();
    });
}

void Daily::exitScene(const SceneEvent&) {
    trace("exitScene()");
    stopFrames();
}

void Daily::destroyScene(const SceneEvent&) {
    trace("destroyScene()");
    stopFrames();
    // The buttons go first, through GUI, while the page that holds them still exists; removing the
    // page then takes the calendar with it.
    if (GUI)
        for (const plat::Ref<Button>* b : {&backButton_, &playButton_, &prevButton_, &nextButton_}) GUI->destroyButton(*b);
    backButton_.reset(), playButton_.reset(), prevButton_.reset(), nextButton_.reset();
    if (spinner_) spinner_->destroy();
    spinner_.reset();
    if (plat::Group* p = page_.get()) p->removeSelf();
    page_.reset(), calendar_.reset(), monthText_.reset();
    if (plat::DisplayObject* b = background_.get()) b->removeSelf();
    background_.reset();
}

bool Daily::onBackKeyPress() {
    // The key counts as handled either way, but during a scene change it does nothing.
    if (sceneChangeRunning()) return true;
    goTo("scene.Select");
    return true;
}

void Daily::goTo(const char* sceneName) {
    // An unknown scene is turned down before `leaving_` is set, so the page stays usable.
    if (!storyboard || leaving_ || !storyboard->hasScene(sceneName)) return;
    leaving_ = true;
    // Must come before gotoScene(): afterwards it could also stop the fade that has just begun.
    if (plat::Engine* e = plat::engine()) e->transitions().cancelAll();
    storyboard->gotoScene(sceneName, SceneOptions{.effect = "fadeOver", .time = LEAVE_MS});
}

void Daily::stopFrames() {
    // Zero means no listener, so entering, exiting and destroying may each call this in any order.
    if (frameListener_) removeEnterFrame(frameListener_);
    frameListener_ = 0;
}
