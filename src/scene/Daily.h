#pragma once
// scene.Daily: today's board and the streak. The board and hole of the day
// with its par, the current and the longest streak, and a calendar of one
// month with the result of every day played: a star for a day solved to one
// peg, else the pegs left. The arrows beside the month go back through the
// days kept and forward to this month; the play button plays today's board,
// the back button and the back key return to the board list.
#include <optional>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/CalendarDate.h"
#include "core/Scene.h"
#include "game/Spinner.h"

class Daily : public Scene {
public:
    static constexpr const char* NAME = "scene.Daily";
    static constexpr double LEAVE_MS = 200;
    static constexpr int MONTHS_BACK = 13;  // about the days kept

    Daily() : Scene("DAY.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    bool onBackKeyPress() override;

    // One day of the calendar as shown: its number and what was played.
    struct Cell {
        int day = 0;
        std::optional<int> pegs;  // fewest pegs left, when played
        bool today = false;
    };
    // The month of `first` (its first day), Monday first: blanks (day 0)
    // before the 1st, then every day of the month.
    static std::vector<Cell> monthCells(const CalendarDate& first, const CalendarDate& today,
                                        const struct Streak* streak);
    static std::string monthTitle(int year, int month);  // "JANUARY 2027"

    // Which month is shown: 0 this month, -1 the one before, ...
    int monthOffset() const { return monthOffset_; }
    void showMonth(int offset);
    void onPlayPress();

    const plat::Ref<plat::Group>& page() const { return page_; }
    const plat::Ref<plat::Group>& calendar() const { return calendar_; }

private:
    void buildHeader(plat::Group& parent);
    void buildCalendar();
    void buildButtons(plat::Group& parent);
    void goTo(const char* sceneName);
    void stopFrames();

    CalendarDate today_;
    int monthOffset_ = 0;
    bool leaving_ = false;
    double gridTop_ = 0, rowHeight_ = 0;
    plat::Ref<plat::DisplayObject> background_;
    std::unique_ptr<Spinner> spinner_;
    plat::Ref<plat::Group> page_, calendar_;
    plat::Ref<plat::Text> monthText_;
    plat::Ref<Button> backButton_, playButton_, prevButton_, nextButton_;
    plat::ListenerId frameListener_ = 0;
};
