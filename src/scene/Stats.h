#pragma once
// scene.Stats: the player's record on every board, one line per board in
// catalogue order: games finished, the best result in pegs left with its
// stars, and the moves and time of that result. The list is dragged up and
// down; the reset button clears all progress after a confirmation.
#include <memory>
#include <string>
#include <vector>

#include "scene/DragPageScene.h"

struct BoardLayout;
struct StatsRecord;
class Button;

class Stats : public DragPageScene {
public:
    static constexpr const char* NAME = "scene.Stats";
    static constexpr const char* RESET_TITLE = "RESET PROGRESS";
    static constexpr const char* RESET_MESSAGE = "WARNING!!  Reset ALL progress??";
    static constexpr const char* RESET_NO = "No";
    static constexpr const char* RESET_YES = "Yes";  // the second button

    static constexpr double SPINNER_ALPHA = 0.05;
    static constexpr double TITLE_SIZE = 36, TITLE_GAP = 32;  // below the top of the safe area
    static constexpr double LIST_TOP = 120;
    static constexpr double BUTTON_GAP = DragPage::BUTTON_GAP;
    static constexpr double BACK_X = DragPage::BACK_X, RESET_RIGHT_GAP = 54;

    // Column places: left edge of the names, right edges of the numbers,
    // centre of the stars.
    static constexpr double BOARD_X = 20, GAMES_X = 200, PEGS_X = 280, STARS_X = 300, MOVES_X = 390, TIME_X = 460;
    static constexpr double HEADER_RULE_X1 = 20, LINE_RULE_X1 = 40, RULE_X2 = 460;
    static constexpr double HEADER_RULE_H = 4;

    // Places texts line by line down the list and remembers everything it
    // made, so the list can be taken down in one go.
    class TextList {
    public:
        static constexpr double DEFAULT_DY = 22, SEPARATOR_H = 2, SEPARATOR_ALPHA = 0.25;

        double y = LIST_TOP;
        double dy = DEFAULT_DY;
        double fontSizeText = 20;

        // White text in the UI font at (x, y): its left edge at x for
        // "left", its right edge for "right", centred otherwise.
        plat::Ref<plat::Text> addText(plat::Group& group, double x, const std::string& msg, plat::TextAlign align);
        // A rating sprite at half size, centred at (x, y), showing 0 to 3 stars.
        plat::Ref<plat::Sprite> addStars(plat::Group& group, double x, int stars);
        // A faint rule from x1 to x2, h high, just under the line; y moves
        // down by 2 + h.
        plat::Ref<plat::Rect> addSeparator(plat::Group& group, double x1, double x2, double h = SEPARATOR_H);
        void advance() { y += dy; }
        void advance(double by) { y += by; }
        // Removes every item.
        void wipe();
        std::size_t size() const { return items_.size(); }

    private:
        std::vector<plat::Ref<plat::DisplayObject>> items_;
    };

    // The column texts of one board; empty texts are not drawn.
    struct LineTexts {
        std::string board, games, pegs, moves, time;
        int stars = 0;
    };
    static LineTexts lineTexts(const BoardLayout& layout, const StatsRecord& record);

    // What was drawn for one board.
    struct Line {
        std::string key = {};
        plat::Ref<plat::Text> board = {}, games = {}, pegs = {}, moves = {}, time = {};
        plat::Ref<plat::Sprite> stars = {};
    };

    Stats() : DragPageScene("STA.scene", "STA") {}

    void createScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;

    // The reset button's action: asks before anything is cleared.
    void askReset();

    const std::vector<Line>& lines() const { return lines_; }
    const plat::Ref<plat::Group>& list() const { return scrollGroup_; }
    const plat::Ref<Button>& resetButton() const { return resetButton_; }
    const plat::Ref<plat::Text>& title() const { return title_; }

private:
    void build();
    void tearDown();
    void buildList(plat::Group& parent);
    void buildHeader(plat::Group& group);
    void buildLine(plat::Group& group, const BoardLayout& layout);
    void buildButtons(plat::Group& parent);
    static void resetProgress();
    void rebuild();

    plat::Ref<plat::Group> root_;
    plat::Ref<plat::DisplayObject> bkgndImage_;
    plat::Ref<plat::Group> scrollGroup_;
    plat::Ref<plat::Text> title_;
    TextList textList_;
    std::vector<Line> lines_;
    plat::Ref<Button> resetButton_;
    // The alert's answer may come after the screen has gone; it holds this
    // weakly to tell.
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};
