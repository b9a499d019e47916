#pragma once
// scene.Select: the board list. Every board of the catalogue, in catalogue
// order, as one row in a scrolling column: its thumbnail, its name and
// number of holes, and the player's best result on it. A tap on a row
// starts a game on that board; a drag scrolls. The list remembers how far
// it was scrolled.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Button.h"
#include "core/Scene.h"
#include "game/Spinner.h"
#include "game/VerticalScrollPanel.h"

struct BoardLayout;
struct StatsRecord;

class Select : public Scene {
public:
    static constexpr const char* NAME = "scene.Select";
    static constexpr double ROW_HEIGHT = 120;
    static constexpr double TODAY_ROW_HEIGHT = 120;  // today's board, between the header and the catalogue
    static constexpr double SPINNER_ALPHA = 0.05;
    static constexpr double ROW_ALPHA = 0.3;
    static constexpr double BACK_X = 40, BACK_TOP_GAP = 40;
    static constexpr double HEADER_GAP = 20;       // below the back button
    static constexpr double ARROW_BOTTOM_GAP = 40;
    static constexpr double ARROW_HIDE_Y = -250;   // the hint goes once the list is this far up
    static constexpr double ARROW_CYCLE_MS = 750;
    static constexpr double LEAVE_MS = 200;
    static constexpr const char* FONT = "RobotoCondensed-Regular.ttf";

    // One row of the list: the header spacer (i = 0, no key) or a board.
    struct Row {
        int i = 0;                        // 1-based catalogue place; 0 for the spacer
        std::string layoutKey;            // empty for the spacer
        plat::Ref<plat::Group> group = {};
        plat::Ref<plat::DisplayObject> back = {};  // the panel picture; takes the tap
        // Drops the tap handler and removes the panel picture.
        void destroy();
    };

    // The texts of a board's best result: "? left" and so on when nothing
    // is recorded yet.
    struct BestLines {
        std::string left, moves, time;
    };
    static BestLines bestLines(const StatsRecord& stats);

    // The today row, as high as a board row: today's board and hole with its
    // par, and below it how the day and the streak stand. A tap plays it;
    // its arrow opens the streak page.
    struct TodayRow {
        std::string layoutKey;
        int hole = 0;
        plat::Ref<plat::Group> group = {};
        plat::Ref<plat::DisplayObject> back = {};
        plat::Ref<plat::Text> heading = {}, status = {}, longest = {};
        plat::Ref<plat::DisplayObject> arrow = {};  // takes its own taps: the list's drags lie above it
    };
    // "STREAK 3 · SOLVED TODAY" and the like.
    static std::string todayStatus(int streak, std::optional<int> pegsToday);

    Select() : Scene("SEL.scene") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void enterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    void overlayEnded(const SceneEvent&) override {}
    bool onBackKeyPress() override;
    void transitionOut() {}

    // What a tap on a row does (public so that tests can name a row).
    void onRowTap(const Row& row);
    void onTodayTap();
    void onStreakPress();

    int frameCount() const { return frameCount_; }
    VerticalScrollPanel* scroller() const { return scroller_.get(); }
    const std::vector<Row>& rows() const { return rows_; }
    double headerHeight() const { return headerHeight_; }
    // Where the catalogue's first row begins, below the today row.
    double catalogueTop() const { return headerHeight_ + TODAY_ROW_HEIGHT; }
    const TodayRow& todayRow() const { return today_; }
    const plat::Ref<Button>& backButton() const { return backButton_; }
    const plat::Ref<plat::Container>& arrowBox() const { return container_; }
    const plat::Ref<plat::DisplayObject>& headerImage() const { return headerImage_; }

private:
    void createHeaderGroup(plat::Group& parent);
    void createRows();
    void addRow(Row row, double height);
    void buildBoardRow(plat::Group& row, const BoardLayout& layout, double width);
    void addTodayRow();
    void destroyTodayRow();
    void createHeader();
    void createArrow(plat::Group& parent);
    void startArrow();
    void onFrame();
    void stopFrames();
    void leaveByBackButton();
    void goTo(const char* sceneName);

    int frameCount_ = 0;
    bool leaving_ = false;  // a change away has begun: later row taps do nothing
    plat::Ref<plat::DisplayObject> bkgndImage_;
    std::unique_ptr<Spinner> spinner_;
    plat::Ref<plat::Group> scrollGroup_;
    // Before the panel: the panel's clean-up of its entries reaches the rows.
    std::vector<Row> rows_;
    TodayRow today_;
    std::unique_ptr<VerticalScrollPanel> scroller_;
    plat::Ref<plat::Group> headerGroup_;
    plat::Ref<plat::DisplayObject> headerImage_;
    plat::Ref<plat::Text> titleText_, subtitleText_, subtitleText2_;
    plat::Ref<Button> backButton_;
    plat::Ref<plat::Container> container_;
    plat::Ref<Button> downArrow_;
    plat::TransitionId arrowTransition_ = 0;
    plat::ListenerId frameListener_ = 0;
    double headerHeight_ = 0;
};
