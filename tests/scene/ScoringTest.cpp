/*
 * Holds the text of the scoring page to its layout rules as plain data, then checks the page built
 * from it in the running game. The data tests read the two static line lists, where an empty
 * string stands for a gap. The fixture tests open the scene through enter(), compare what is drawn
 * with the same lists, drag the page between 0 and its lower limit and try the ways out.
 */
#include "scene/Scoring.h"

#include <algorithm>
#include <cctype>

#include "ScrollScreenFixture.h"
#include "core/Button.h"

namespace {

// The page as blocks of lines, split at empty lines.
std::vector<std::vector<std::string_view>> blocks() {
    // Starts with one empty block so that back() is valid from the first line. A new block opens
    // only when the last one has lines, so a double gap adds no empty block; an empty line at the
    // very end would, and the block count would be one too high.
    std::vector<std::vector<std::string_view>> out(1);
    for (std::string_view line : Scoring::pageLines()) {
        if (!line.empty()) out.back().push_back(line);
        else if (!out.back().empty()) out.emplace_back();
    }
    return out;
}

TEST(ScoringPageTest, NineteenBlocksOfShortUpperCaseLines) {
    const auto page = blocks();
    const std::vector<std::size_t> sizes = {5, 4, 4, 2, 4, 2, 5, 3, 1, 3, 3, 3, 3, 1, 3, 2, 4, 3, 3};
    ASSERT_EQ(page.size(), sizes.size());
    for (std::size_t i = 0; i < page.size(); ++i) EXPECT_EQ(page[i].size(), sizes[i]) << "block " << i + 1;
    EXPECT_EQ(page[8].front(), "ADVANCED PLAY -- MOVES:");
    EXPECT_EQ(page[13].front(), "ADVANCED PLAY -- TIME:");

    const auto& lines = Scoring::pageLines();
    for (std::string_view line : lines) {
        EXPECT_LE(line.size(), 34u) << line;
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) { return std::islower(c); })) << line;
    }
    // One empty line between blocks, two before the two headings.
    const auto emptyRunBefore = [&](std::string_view heading) {
        // The iterator steps back before it is tested, so the heading itself is not counted. For a
        // text line, two empty lines and the heading, the run is 2.
        auto at = std::find(lines.begin(), lines.end(), heading);
        int run = 0;
        while (at != lines.begin() && (--at)->empty()) ++run;
        return run;
    };
    EXPECT_EQ(emptyRunBefore("ADVANCED PLAY -- MOVES:"), 2);
    EXPECT_EQ(emptyRunBefore("ADVANCED PLAY -- TIME:"), 2);
    EXPECT_EQ(emptyRunBefore(page[1].front()), 1);
    EXPECT_FALSE(lines.front().empty());
    EXPECT_FALSE(lines.back().empty());
}

class ScoringTest : public ScrollScreenFixture {
protected:
    // May return null: ASSERT cannot be used in a function that returns a value, so each caller
    // asserts the pointer itself.
    Scoring* enter() {
        go(Scoring::NAME);
        Scoring* s = current<Scoring>();
        EXPECT_NE(s, nullptr);
        return s;
    }
};

TEST_F(ScoringTest, EveryLineFitsTheScreenUnderTheTitle) {
    Scoring* s = enter();
    ASSERT_NE(s, nullptr);
    const auto& texts = s->texts();
    const auto shown = [](const std::vector<std::string_view>& lines) {
        return static_cast<std::size_t>(
            std::count_if(lines.begin(), lines.end(), [](std::string_view l) { return !l.empty(); }));
    };
    // One text for the title and one for each line that is not empty. Gaps make no object, so
    // indexes into texts() and into the line lists drift apart.
    ASSERT_EQ(texts.size(), 1 + shown(Scoring::howToPlayLines()) + shown(Scoring::pageLines()));
    EXPECT_EQ(texts.front()->text(), "SCORING");
    const double width = engine->display().metrics().contentWidth;
    const double kMargin = 10;  // clear of the screen's edges
    for (const auto& t : texts) {
        const plat::Bounds b = t->contentBounds();
        EXPECT_GE(b.xMin, kMargin) << t->text();
        EXPECT_LE(b.xMax, width - kMargin) << t->text();
        EXPECT_NEAR((b.xMin + b.xMax) / 2, width / 2, 1) << t->text();
        EXPECT_EQ(t->parent(), s->page().get());
    }
    // The first line 36 below the title's lower edge, then 28 a line.
    EXPECT_EQ(texts[1]->text(), "HOW TO PLAY");
    EXPECT_NEAR(texts[1]->y - texts[0]->contentBounds().yMax, 36, 0.5);
    EXPECT_DOUBLE_EQ(texts[2]->y - texts[1]->y, 28 + 26) << "an empty line under the heading";
    EXPECT_DOUBLE_EQ(texts[3]->y - texts[2]->y, 26) << "the sentences closer";
    EXPECT_DOUBLE_EQ(texts[2]->fontSize(), 23);
    // Looked up by its text, since its index shifts with the number of sentences above it.
    const auto first = std::find_if(texts.begin(), texts.end(),
                                    [](const auto& t) { return t->text() == Scoring::pageLines().front(); });
    ASSERT_NE(first, texts.end());
    EXPECT_DOUBLE_EQ((*first)->fontSize(), 28);
}

// The sentences under "HOW TO PLAY": in sentence case, and they tell the
// rules, the stars, the rosettes, practice mode and par.
TEST(ScoringPageTest, HowToPlayIsToldInSentenceCase) {
    const auto& lines = Scoring::howToPlayLines();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "HOW TO PLAY");
    std::string all;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        // Joined with spaces so that a phrase broken over two lines is still found below.
        all += std::string(lines[i]) + " ";
        if (lines[i].empty()) continue;
        EXPECT_TRUE(std::any_of(lines[i].begin(), lines[i].end(), [](char c) { return std::islower(c); })) << lines[i];
        // Only a line after a gap begins a paragraph; the others may carry on a sentence in lower
        // case.
        if (lines[i - 1].empty()) {
            EXPECT_TRUE(std::isupper(lines[i].front()) || lines[i].front() == '"') << lines[i];
        }
    }
    for (const char* told : {"jump it over a neighbour", "one peg left is perfect", "3 stars", "rosette",
                             "count as one move", "Undo", "Practice mode", "Par is the fewest moves"})
        EXPECT_NE(all.find(told), std::string::npos) << told;
}

TEST_F(ScoringTest, PageScrollsWithinItsLimitsAndStartsAtTheTopOnEveryVisit) {
    // The first visit leaves the page at lower + 100, so the second one shows whether a new visit
    // starts at 0 again.
    for (int visit = 0; visit < 2; ++visit) {
        SCOPED_TRACE(visit);
        Scoring* s = enter();
        ASSERT_NE(s, nullptr);
        plat::Group& page = *s->page();
        EXPECT_DOUBLE_EQ(page.y, 0);
        const double lower = s->scroller()->lower();
        ASSERT_LT(lower, -1000);
        drag(240, 600, 400);
        EXPECT_DOUBLE_EQ(page.y, -200);
        EXPECT_TRUE(s->arrow()->box()->isVisible);
        drag(240, 600, 500);
        EXPECT_FALSE(s->arrow()->box()->isVisible);
        // Asks for 3200 more, from -300 to -3500, and the page has to stop at the limit. The
        // excess must not be remembered either: the drag down by 100 that follows moves the page
        // by the full 100.
        for (int i = 0; i < 4; ++i) drag(240, 800, 0);
        EXPECT_DOUBLE_EQ(page.y, lower);
        frames(10);
        EXPECT_DOUBLE_EQ(page.y, lower);  // no glide
        drag(240, 100, 200);
        EXPECT_DOUBLE_EQ(page.y, lower + 100);
        go("scene.Options");
    }
}

TEST_F(ScoringTest, OnAScreenTallEnoughForThePageDraggingDoesNothing) {
    // Replaces the run from SetUp. 200 pixels for 480 units is a scale of 2.4, so 1600 pixels make
    // 3840 units; the page fits, and both ends of the scroll range are 0.
    start(200, 1600);  // 480 x 3840 content units
    Scoring* s = enter();
    ASSERT_NE(s, nullptr);
    EXPECT_DOUBLE_EQ(s->scroller()->lower(), 0);
    drag(240, 2000, 1000);
    EXPECT_DOUBLE_EQ(s->page()->y, 0);
    drag(240, 1000, 2000);
    EXPECT_DOUBLE_EQ(s->page()->y, 0);
}

TEST_F(ScoringTest, BackButtonGoesToOptionsAndBackKeyToInfo) {
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        Scoring* s = enter();
        ASSERT_NE(s, nullptr);
        if (byKey) key("back");
        else tapOn(s->backButton()->object().get());
        EXPECT_EQ(storyboard->getCurrentSceneName(), byKey ? "scene.Info" : "scene.Options");
        frames(10);
    }
}

TEST_F(ScoringTest, TheArrowOnlyClicksAndTheBackButtonStaysAboveTheDragSurface) {
    Scoring* s = enter();
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(s->arrow()->button());
    tapOn(s->arrow()->button()->object().get());
    EXPECT_EQ(storyboard->getCurrentSceneName(), Scoring::NAME);
    EXPECT_DOUBLE_EQ(s->page()->y, 0);
    // A drag that starts on the back button presses the button, not the page.
    const plat::Bounds b = s->backButton()->object()->contentBounds();
    engine->events().injectTouch(plat::TouchPhase::Began, (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
    EXPECT_TRUE(s->backButton()->isFocus);
    // The finger lifts 200 above the button's upper edge, which is no press, so the scene stays. A
    // page that had taken the touch would have scrolled.
    engine->events().injectTouch(plat::TouchPhase::Moved, (b.xMin + b.xMax) / 2, b.yMin - 200);
    engine->events().injectTouch(plat::TouchPhase::Ended, (b.xMin + b.xMax) / 2, b.yMin - 200);
    EXPECT_DOUBLE_EQ(s->page()->y, 0);
    EXPECT_EQ(storyboard->getCurrentSceneName(), Scoring::NAME);
}

}  // namespace
