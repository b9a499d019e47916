#pragma once
// scene.Scoring: the help page on rules and scoring. A centred column of
// short upper-case lines under the title "SCORING": the object of the game,
// how a jump works, the score, the stars, and the two records for advanced
// play (fewest moves, fastest time). The page is dragged up and down.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "scene/DragPageScene.h"

class Scoring : public DragPageScene {
public:
    static constexpr const char* NAME = "scene.Scoring";
    static constexpr double SPINNER_ALPHA = 0.05;
    static constexpr double TITLE_SIZE = 36, TITLE_GAP = 32;  // below the top of the safe area
    static constexpr double TEXT_TOP_GAP = 36;                // first line below the title
    static constexpr double BUTTON_GAP = DragPage::BUTTON_GAP;
    static constexpr double BACK_X = DragPage::BACK_X;
    static constexpr double RULE_FROM = 0.4, RULE_TO = 0.6;  // the closing rule, as parts of the width
    static constexpr std::size_t MAX_LINE_CHARS = 34;

    // The page, top to bottom; an empty string is an empty line.
    static const std::vector<std::string_view>& pageLines();
    // Above the page: "HOW TO PLAY", then the rules, the stars and rosettes,
    // practice mode and par told in sentence case, in smaller type.
    static const std::vector<std::string_view>& howToPlayLines();
    static constexpr double HOW_TO_SIZE = 23, HOW_TO_DY = 26;

    // Places the help lines down the page and remembers what it made.
    class TextList {
    public:
        static constexpr double SEPARATOR_H = 4, SEPARATOR_DY = 16, SEPARATOR_ALPHA = 0.25;

        double y = 0;
        double dy = 28;
        double fontSizeText = 28;

        // A white line centred on centerX; then y moves down by dy. An empty
        // line only moves y.
        plat::Ref<plat::Text> addLine(plat::Group& group, double centerX, std::string_view msg);
        // A faint rule from x1 to x2 just under the current line; then y
        // moves down by its height.
        plat::Ref<plat::Rect> addSeparator(plat::Group& group, double x1, double x2);
        // Removes every item.
        void wipe();
        std::size_t size() const { return items_.size(); }

    private:
        std::vector<plat::Ref<plat::DisplayObject>> items_;
    };

    Scoring() : DragPageScene("SCO.scene", "SCO") {}

    void createScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;

    const plat::Ref<plat::Group>& page() const { return scrollGroup_; }
    const std::vector<plat::Ref<plat::Text>>& texts() const { return texts_; }

private:
    void buildPage(plat::Group& parent);
    void buildControls(plat::Group& parent);

    plat::Ref<plat::Group> root_;
    plat::Ref<plat::Group> scrollGroup_;
    TextList textList_;
    std::vector<plat::Ref<plat::Text>> texts_;  // the title first, then every line
};
