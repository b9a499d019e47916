// Every toggle of the options screen says its name and its new state for
// about a second and a half, in a box that covers no control; the six stain
// swatches carry their names.
#include "scene/OptionCaption.h"

#include "scene/OptionsFixture.h"

namespace {

// The helpers reach into the live options scene on every call instead of keeping pointers, so they
// work again after a test rebuilds the engine. They dereference options() unchecked, so the screen
// must be open before caption() or controls() is called.
class OptionCaptionTest : public OptionsFixture {
protected:
    std::string caption() const { return options()->caption()->text(); }
    // Every control of the screen, by its bounds on screen.
    std::vector<std::pair<std::string, plat::Bounds>> controls() const {
        // Each entry pairs a name with a box: the name only labels a failure message, the box is a
        // snapshot of where the control stands at the time of the call.
        std::vector<std::pair<std::string, plat::Bounds>> out;
        for (const char* frame : {"sound64", "music64", "startChoose64", "startDefault64", "startRandom64",
                                  "wantDrawHelp64", "wantDrawTime64", "wantDrawMoves64", "wantDrawStars64",
                                  "wantDrawNums64", "wantPractice64", "stats128x64", "back64"})
            out.emplace_back(frame, options()->button(frame)->object()->contentBounds());
        // Swatches are numbered from 1, so 6 is the last one.
        for (int i = 1; i <= 6; ++i)
            out.emplace_back("swatch " + std::to_string(i), options()->swatch(i)->group->contentBounds());
        out.emplace_back("scoring", options()->scoringImage()->contentBounds());
        out.emplace_back("dark plate", options()->themePlate()->group->contentBounds());
        out.emplace_back("peg plate", options()->pegSetButton()->object()->contentBounds());
        return out;
    }
    // The comparisons are strict, so boxes that merely share an edge do not overlap: one ending at
    // x = 100 and one starting at 100 pass.
    static bool overlap(const plat::Bounds& a, const plat::Bounds& b) {
        return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
    }
};

// Two taps bring an on/off toggle back to its default, so the cases do not disturb one another.
// The three starting positions are a choice, not a switch: a second tap repeats the same caption,
// and the default comes last of them so that it is selected again afterwards.
TEST_F(OptionCaptionTest, EveryToggleSaysItsNameAndState) {
    struct Case {
        const char* frame;
        const char* first;   // after one tap from the defaults
        const char* second;  // after the next
    } cases[] = {
        {"sound64", "Sound: off", "Sound: on"},
        {"music64", "Music: off", "Music: on"},
        {"startChoose64", "Starting hole: you tap it", "Starting hole: you tap it"},
        {"startRandom64", "Starting hole: random", "Starting hole: random"},
        {"startDefault64", "Starting hole: position 1", "Starting hole: position 1"},
        {"wantDrawHelp64", "Help texts: off", "Help texts: on"},
        {"wantDrawTime64", "Timer: off", "Timer: on"},
        {"wantDrawMoves64", "Move counter: off", "Move counter: on"},
        {"wantDrawStars64", "Victory stars: off", "Victory stars: on"},
        {"wantDrawNums64", "Hole numbers: on", "Hole numbers: off"},
        {"wantPractice64", "Practice mode: on \xE2\x80\x94 hints, outlook, undo to the start", "Practice mode: off"},
    };
    openOptions();
    EXPECT_EQ(caption(), "") << "nothing said before a press";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        tap(c.frame);
        EXPECT_EQ(caption(), c.first);
        tap(c.frame);
        EXPECT_EQ(caption(), c.second);
    }
    EXPECT_EQ(options()->themePlate()->name->text(), "OFF") << "the dark plate says its state";
    tapOn(options()->themePlate()->group.get());
    EXPECT_EQ(caption(), "Dark theme: on");
    EXPECT_EQ(options()->themePlate()->name->text(), "ON");
    tapOn(options()->themePlate()->group.get());
    EXPECT_EQ(caption(), "Dark theme: off");
    EXPECT_EQ(options()->themePlate()->name->text(), "OFF");
    // Each press steps on by one set, so the captions must come in this order.
    for (const char* set : {"Pegs: blue", "Pegs: ivory", "Pegs: red"}) {
        tapOn(options()->pegSetButton()->object().get());
        EXPECT_EQ(caption(), set);
    }
    // Swatch i takes stains[i - 1], so swatch 3 is "golden". The sixth is left out because tapping
    // it opens the palette.
    const char* stains[] = {"pale", "honey", "golden", "sage", "grey"};
    for (int i = 1; i <= 5; ++i) {
        tapSwatch(i);
        EXPECT_EQ(caption(), std::string("Wood stain: ") + stains[i - 1]);
    }
}

TEST_F(OptionCaptionTest, ACaptionLastsASecondAndAHalfAndCoversNoControl) {
    for (const auto& [w, h, safe] : {std::tuple{540, 960, plat::Insets{}}, std::tuple{768, 1024, plat::Insets{}},
                                     std::tuple{540, 960, plat::Insets{.top = 80, .bottom = 60}}}) {
        SCOPED_TRACE(std::to_string(w) + "x" + std::to_string(h) + " safe bottom " + std::to_string(safe.bottom));
        // SetUp has already made services on another engine. They go first, then engine, services
        // and scenes are made in the same order as there.
        dropServices();
        startEngine({.seed = 5, .pixelWidth = w, .pixelHeight = h, .safeArea = safe});
        makeServices();
        registerScenes(*storyboard);
        standIn({"scene.Stats", "scene.Scoring"});
        openOptions();
        // Practice mode has the longest caption of all the toggles, which makes it the hardest one
        // to fit.
        tap("wantPractice64");
        const OptionCaption* c = options()->caption();
        ASSERT_TRUE(c->isShowing());
        const plat::Bounds box = c->box()->contentBounds();
        for (const auto& [name, b] : controls()) EXPECT_FALSE(overlap(box, b)) << name;
        EXPECT_GE(box.yMin, screen->safe.minY);
        EXPECT_LE(box.yMax, screen->safe.maxY);
        // The plates' labels are not among controls(), so they are checked separately.
        for (const auto& l : options()->plateLabels()) EXPECT_FALSE(overlap(box, l->contentBounds())) << l->text();
        EXPECT_FALSE(options()->copyrightText()->isVisible) << "the copyright steps aside";
        if (w == 540 && safe.bottom == 0) {
            EXPECT_TRUE(screenshot("caption-options-phone.png"));
        } else if (w == 768) {
            EXPECT_TRUE(screenshot("caption-options-tablet.png"));
        }
        // This leaves a margin of 12 frames for those already spent. If 5 were, the caption is now
        // 7 frames short of its end and still up; the 12 further frames below carry it 5 past.
        frames(OptionCaption::SHOW_FRAMES - 12);  // the tap and the shot took a few frames
        EXPECT_TRUE(c->isShowing());
        frames(12);
        EXPECT_FALSE(c->isShowing());
        EXPECT_FALSE(c->box()->isVisible);
        EXPECT_TRUE(options()->copyrightText()->isVisible);
        // The next round begins by dropping the services again, so dropServices() must cope with
        // having nothing left to drop.
        dropServices();
    }
}

TEST_F(OptionCaptionTest, SwatchesCarryTheirStainsNames) {
    openOptions();
    const char* names[] = {"PALE", "HONEY", "GOLDEN", "SAGE", "GREY", "OWN"};
    for (int i = 1; i <= 6; ++i) {
        const TintSwatch* s = options()->swatch(i);
        ASSERT_TRUE(s->name) << i;
        EXPECT_EQ(s->name->text(), names[i - 1]);
        // The name may touch the edge of its swatch but not cross it.
        const plat::Bounds n = s->name->contentBounds(), r = s->rect->contentBounds();
        EXPECT_TRUE(n.xMin >= r.xMin && n.xMax <= r.xMax && n.yMin >= r.yMin && n.yMax <= r.yMax) << names[i - 1];
    }
}

}  // namespace
