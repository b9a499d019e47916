/*
 * Opens the options screen through the storyboard, works its controls by touch and compares three
 * views of each change: the user record in memory, the alpha or colour drawn, and the settings
 * file read back. Alpha carries the state of switches, start choices and swatches, 1.0 for on or
 * selected and 0.4 for off. Further tests cover layout at several screen sizes, the ways out of
 * the screen, and objects or frame listeners left after a visit. The audio tests run on a derived
 * fixture that turns audio on and inspects mixer channels, since a setting alone doesn't prove
 * that sound stopped.
 */
#include "scene/Options.h"

#include <cmath>

#include "scene/OptionsFixture.h"

namespace {

using OptionsTest = OptionsFixture;

class OptionsAudioTest : public OptionsFixture {
protected:
    // The helpers below use AUD without a null check, unlike the fixture's click handler, so they
    // belong in tests that run with audio on.
    bool withAudio() const override { return true; }
    // False for an unknown song id as well as for a song whose channel is paused, so a test should
    // first assert true before it relies on false.
    bool songPlaying(const std::string& id) const {
        const AudioManager::Song* s = AUD->song(id);
        return s && engine->audio().isChannelPlaying(s->channel);
    }
    // Effect channels that play, and that play or stand paused.
    int effects(bool includePaused) const {
        int n = 0;
        // Channels count from 1 and the songs hold the first ones, so effects start just after
        // them and the last channel is included. The difference between effects(true) and
        // effects(false) is the number of paused effects.
        for (int ch = AUD->musicChannels() + 1; ch <= plat::Audio::kChannels; ++ch) {
            plat::Audio& a = engine->audio();
            n += (includePaused ? a.isChannelActive(ch) : a.isChannelPlaying(ch)) ? 1 : 0;
        }
        return n;
    }
};

// Frame names by which the layout test looks up buttons. A button left out of this list isn't
// checked for fit or overlap.
const char* const kAllButtons[] = {"sound64",        "music64",         "startChoose64",   "startDefault64",
                                   "startRandom64",  "wantDrawHelp64",  "wantDrawTime64",  "wantDrawMoves64",
                                   "wantDrawStars64", "wantDrawNums64", "wantPractice64",  "stats128x64",
                                   "back64"};

// Strict comparisons let boxes share an edge: one ending at x = 100 and one starting at x = 100
// don't overlap.
bool overlaps(const plat::Bounds& a, const plat::Bounds& b) {
    return a.xMin < b.xMax && b.xMin < a.xMax && a.yMin < b.yMax && b.yMin < a.yMax;
}

}  // namespace

TEST_F(OptionsTest, OpensWithTheDefaultSettingsShownByAlpha) {
    openOptions();
    EXPECT_EQ(options()->QAID, "OPT.scene");
    for (const char* on : {"sound64", "music64", "startDefault64", "wantDrawHelp64", "wantDrawTime64",
                           "wantDrawMoves64", "wantDrawStars64"})
        EXPECT_DOUBLE_EQ(alphaOf(on), 1.0) << on;
    for (const char* off : {"startChoose64", "startRandom64", "wantDrawNums64", "wantPractice64"})
        EXPECT_DOUBLE_EQ(alphaOf(off), 0.4) << off;
    for (int i = 1; i <= 6; ++i)
        EXPECT_DOUBLE_EQ(swatchAlpha(i), i == 2 ? 1.0 : 0.4) << "swatch " << i;
    // The background wears the tint, the custom swatch shows it too.
    const plat::Color fill = options()->background()->fill;
    EXPECT_FLOAT_EQ(fill.g, 0.85f);
    const plat::Color custom = options()->swatch(6)->rect->fill;
    // The swatch shows a base colour multiplied by the tint: blue is 116/255 times the default
    // tint's 0.6, about 0.273. The background above takes its green from the tint unscaled.
    EXPECT_NEAR(custom.b, 116.0 / 255 * 0.6, 1e-6);
    EXPECT_NEAR(options()->swatch(1)->rect->fill.r, 144.0 / 255, 1e-6);
    // The exact list also proves that no lifecycle step ran twice by the time the scene is up.
    EXPECT_EQ(traced("OPT"), (std::vector<std::string>{"createScene()", "willEnterScene()", "enterScene()"}));
    EXPECT_GT(options()->frameCount(), 0) << "the frame handler runs";
    EXPECT_TRUE(screenshot("options.png"));
}

TEST_F(OptionsTest, SettingsStoredOffAreShownOff) {
    // The record is changed before openOptions(), because the test is about what the screen reads
    // as it opens, not about a live update.
    UserRecord& u = *USR->data;
    u.wantSound = false;
    u.wantDrawStars = false;
    u.wantDrawNums = true;
    u.starthole = "random";
    u.backgroundTintIndex = 5;
    openOptions();
    EXPECT_DOUBLE_EQ(alphaOf("sound64"), 0.4);
    EXPECT_DOUBLE_EQ(alphaOf("wantDrawStars64"), 0.4);
    EXPECT_DOUBLE_EQ(alphaOf("wantDrawNums64"), 1.0);
    EXPECT_DOUBLE_EQ(alphaOf("startRandom64"), 1.0);
    EXPECT_DOUBLE_EQ(alphaOf("startDefault64"), 0.4);
    EXPECT_DOUBLE_EQ(swatchAlpha(5), 1.0);
    EXPECT_DOUBLE_EQ(swatchAlpha(2), 0.4);
}

// Tall phones and 4:3 tablets: every control on screen, none on another.
TEST_F(OptionsTest, ControlsFitTheScreenWithoutOverlapping) {
    struct Size {
        int w, h;
    };
    for (const Size sz : {Size{540, 960}, Size{768, 1024}, Size{1080, 2400}}) {
        SCOPED_TRACE(std::to_string(sz.w) + "x" + std::to_string(sz.h));
        engine->display().resize(sz.w, sz.h);
        // The screen's metrics and SCR are brought up to date after the resize and before any
        // scene opens, so that the new layout is worked out from the new size.
        screen->refresh(engine->display().metrics());
        SCR->init();
        // From the second size on, the options screen is still current. Leaving for the title
        // destroys it, so openOptions() has to build it again for the new size.
        if (storyboard->getCurrentSceneName() != "scene.Title")
            storyboard->gotoScene("scene.Title", {.effect = "fade", .time = 10});
        ASSERT_TRUE(waitForScene("scene.Title"));
        openOptions();
        std::vector<plat::Bounds> boxes;
        for (const char* frame : kAllButtons) {
            ASSERT_TRUE(options()->button(frame)) << frame;
            boxes.push_back(options()->button(frame)->object()->contentBounds());
        }
        for (int i = 1; i <= 6; ++i) boxes.push_back(options()->swatch(i)->group->contentBounds());
        boxes.push_back(options()->scoringImage()->contentBounds());
        const std::size_t controls = boxes.size();
        boxes.push_back(options()->copyrightText()->contentBounds());
        ASSERT_EQ(options()->labels().size(), 5u);
        // The labels are capitals: the lowest fifth of a text's box is the
        // room for descenders, which may touch the row below.
        for (const plat::Ref<plat::Text>& t : options()->labels()) {
            plat::Bounds b = t->contentBounds();
            b.yMax -= b.height() / 5;
            boxes.push_back(b);
        }
        for (std::size_t i = 0; i < boxes.size(); ++i) {
            const plat::Bounds& b = boxes[i];
            // The 1e-9 absorbs floating-point rounding for a box that lies exactly on the safe
            // edge.
            EXPECT_GE(b.xMin, screen->safe.minX - 1e-9) << i;
            EXPECT_LE(b.xMax, screen->safe.maxX + 1e-9) << i;
            EXPECT_GE(b.yMin, screen->safe.minY - 1e-9) << i;
            EXPECT_LE(b.yMax, screen->safe.maxY + 1e-9) << i;
            // Starting at i + 1 compares each pair once and never a box with itself.
            for (std::size_t j = i + 1; j < boxes.size(); ++j)
                EXPECT_FALSE(overlaps(b, boxes[j])) << i << " overlaps " << j;
        }
        EXPECT_EQ(controls + 6, boxes.size());
        // The back button sits in the bottom-left corner.
        const plat::Bounds back = options()->button("back64")->object()->contentBounds();
        EXPECT_LT(back.xMin, screen->safe.minX + 20);
        EXPECT_GT(back.yMax, screen->safe.maxY - 20);
        EXPECT_TRUE(screenshot("options_" + std::to_string(sz.w) + "x" + std::to_string(sz.h) + ".png"));
    }
}

TEST_F(OptionsTest, EachSwitchTogglesItsSettingItsAlphaAndSavesAtOnce) {
    struct Case {
        const char* frame;
        const char* key;
        // A pointer to member lets one loop read whichever flag the row names; key is the same
        // setting's name in the saved JSON.
        bool UserRecord::*field;
    };
    const Case cases[] = {
        {"sound64", "wantSound", &UserRecord::wantSound},
        {"music64", "wantMusic", &UserRecord::wantMusic},
        {"wantDrawHelp64", "wantDrawHelp", &UserRecord::wantDrawHelp},
        {"wantDrawTime64", "wantDrawTime", &UserRecord::wantDrawTime},
        {"wantDrawMoves64", "wantDrawMoves", &UserRecord::wantDrawMoves},
        {"wantDrawStars64", "wantDrawStars", &UserRecord::wantDrawStars},
        {"wantDrawNums64", "wantDrawNums", &UserRecord::wantDrawNums},
        {"wantPractice64", "wantPractice", &UserRecord::wantPractice},
    };
    openOptions();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frame);
        const bool before = data().*c.field;
        // Two taps per switch, first away from the starting value and then back. For
        // wantDrawNums64, off by default, that expects true and then false, and the next row finds
        // the settings as they were.
        for (const bool expected : {!before, before}) {
            tap(c.frame);
            EXPECT_EQ(data().*c.field, expected);
            EXPECT_DOUBLE_EQ(alphaOf(c.frame), expected ? 1.0 : 0.4);
            // The file is read while the options screen is still open, so a save made on leaving
            // would come too late to pass.
            EXPECT_EQ(savedSettings()[c.key], expected);
        }
    }
    EXPECT_EQ(storyboard->getCurrentSceneName(), Options::NAME);
}

TEST_F(OptionsTest, TheThreeStartChoicesAreExclusive) {
    // "default" comes last because it is the initial choice: by then "random" is selected, so
    // tapping it is a real change.
    const std::pair<const char*, const char*> choices[] = {
        {"startChoose64", "choose"}, {"startRandom64", "random"}, {"startDefault64", "default"}};
    openOptions();
    for (const auto& [frame, value] : choices) {
        SCOPED_TRACE(frame);
        tap(frame);
        tap(frame);  // a second press keeps the choice
        EXPECT_EQ(data().starthole, value);
        EXPECT_EQ(savedSettings()["starthole"], value);
        // other == frame compares pointers, not text. That works because both come from the same
        // array, so they are equal just for the same row.
        for (const auto& [other, otherValue] : choices)
            EXPECT_DOUBLE_EQ(alphaOf(other), other == frame ? 1.0 : 0.4) << other;
    }
}

TEST_F(OptionsTest, APresetSwatchTintsTheScreenAtOnce) {
    openOptions();
    tapSwatch(3);
    EXPECT_EQ(data().backgroundTintIndex, 3);
    const RGB preset{1, 0.95, 0.6};
    EXPECT_EQ(data().backgroundTint, preset);
    const plat::Color fill = options()->background()->fill;
    EXPECT_FLOAT_EQ(fill.r, 1.0f);
    EXPECT_FLOAT_EQ(fill.g, 0.95f);
    EXPECT_FLOAT_EQ(fill.b, 0.6f);
    for (int i = 1; i <= 6; ++i)
        EXPECT_DOUBLE_EQ(swatchAlpha(i), i == 3 ? 1.0 : 0.4) << "swatch " << i;
    // The custom swatch shows the tint in use: the third preset now.
    const plat::Color custom = options()->swatch(6)->rect->fill, third = options()->swatch(3)->rect->fill;
    EXPECT_FLOAT_EQ(custom.r, third.r);
    EXPECT_FLOAT_EQ(custom.g, third.g);
    EXPECT_FLOAT_EQ(custom.b, third.b);
    const nlohmann::json saved = savedSettings();
    EXPECT_EQ(saved["backgroundTintIndex"], 3);
    // The JSON library compares integers and floating-point numbers by value, so the 1 here
    // matches a stored 1.0.
    EXPECT_EQ(saved["backgroundTint"], nlohmann::json::array({1, 0.95, 0.6}));
    // A preset opens no palette, unlike the custom swatch.
    EXPECT_EQ(storyboard->getOverlayCount(), 0);
}

TEST_F(OptionsTest, TheCustomSwatchIsSelectedBeforeThePaletteOpens) {
    openOptions();
    tapSwatch(6);
    // Selection, alpha and the saved index are checked before the wait for the overlay, which pins
    // the order: select and save first, then open.
    EXPECT_EQ(data().backgroundTintIndex, 6);
    EXPECT_DOUBLE_EQ(swatchAlpha(6), 1.0);
    EXPECT_DOUBLE_EQ(swatchAlpha(2), 0.4);
    EXPECT_EQ(savedSettings()["backgroundTintIndex"], 6);
    ASSERT_TRUE(waitForOverlay(Palette::NAME));
    EXPECT_EQ(storyboard->getNamedOverlay(Palette::NAME)->modalParentName, Options::NAME);
    // The tint itself is unchanged until a colour is picked.
    EXPECT_EQ(data().backgroundTint, (RGB{0.96, 0.85, 0.6}));
}

TEST_F(OptionsTest, BackButtonAndBackKeyBothSaveAndGoToTheTitle) {
    for (const bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "back key" : "back button");
        openOptions();
        // A change in memory that nothing has saved yet.
        USR->data->scrolly = byKey ? 7 : 3;
        if (byKey)
            EXPECT_TRUE(pressBack());
        else
            tap("back64");
        // The current name changes as soon as the transition starts; the old scene goes away
        // later, hence the wait before options() is expected to be null.
        EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Title");
        EXPECT_EQ(savedSettings()["scrolly"], byKey ? 7 : 3);
        ASSERT_TRUE(waitForScene("scene.Title"));
        EXPECT_EQ(options(), nullptr) << "the options screen is destroyed after the change";
    }
}

TEST_F(OptionsTest, StatisticsButtonFadesToTheStatisticsScreen) {
    openOptions();
    tap("stats128x64");
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Stats");
    EXPECT_EQ(clicks, 1);
    ASSERT_TRUE(waitForScene("scene.Stats"));
}

TEST_F(OptionsTest, ScoringImageLeavesAtTheTouchDownWithoutAClick) {
    openOptions();
    double x = 0, y = 0;
    centreOf(*options()->scoringImage(), x, y);
    // Touch down without a release: the scene must already change here. The release follows
    // afterwards so that no touch stays open.
    press(x, y);
    frames(1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), "scene.Scoring");
    // The count rises in the press callback given to GameUI, so zero shows that the image doesn't
    // go through it.
    EXPECT_EQ(clicks, 0);
    release(x, y);
    ASSERT_TRUE(waitForScene("scene.Scoring"));
    EXPECT_EQ(traced("OPT").back(), "destroyScene()");
}

// A drag that ends on the scoring image is no touch-down on it.
TEST_F(OptionsTest, ADragOntoTheScoringImageDoesNotLeave) {
    openOptions();
    double x = 0, y = 0;
    centreOf(*options()->scoringImage(), x, y);
    press(x, y - 40);  // on the label above it
    frames(1);
    moveTo(x, y);
    frames(1);
    release(x, y);
    frames(1);
    EXPECT_EQ(storyboard->getCurrentSceneName(), Options::NAME);
}

TEST_F(OptionsTest, AVisitLeavesNothingBehind) {
    // The baseline is taken on the title after its entrance has settled. Each visit ends on the
    // same scene after the same 15 frames, so the counts are comparable.
    storyboard->gotoScene("scene.Title", {.effect = "fade", .time = 10});
    ASSERT_TRUE(waitForScene("scene.Title"));
    frames(15);  // the title's entrance ends
    const int objects = engine->display().liveObjects();
    const int listeners = engine->events().liveFrameListeners();
    // The second visit would expose anything that piles up with each opening, palette included.
    for (int visit = 0; visit < 2; ++visit) {
        openOptions();
        tapSwatch(6);
        ASSERT_TRUE(waitForOverlay(Palette::NAME));
        tapOn(palette()->closeButton()->object().get());
        ASSERT_TRUE(waitForNoOverlay());
        tap("back64");
        ASSERT_TRUE(waitForScene("scene.Title"));
        frames(15);
        EXPECT_EQ(engine->display().liveObjects(), objects) << "visit " << visit;
        EXPECT_EQ(engine->events().liveFrameListeners(), listeners) << "visit " << visit;
    }
}

TEST_F(OptionsAudioTest, SwitchingSoundOnClicksOnceAndOffSilencesTheClick) {
    openOptions();
    frames(30);
    // Nothing may be left on the effect channels, or the exact counts below would be off.
    ASSERT_EQ(effects(true), 0);
    tap("sound64");  // off: the press clicked while sound was on, and that click is paused
    EXPECT_FALSE(data().wantSound);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(effects(true), 1);
    EXPECT_EQ(effects(false), 0);
    // The paused click must not run out during these frames: the next press expects to find it and
    // one new click, 2 in all.
    frames(30);
    tap("sound64");  // on: the press is silent, the switch adds one click
    EXPECT_TRUE(data().wantSound);
    EXPECT_EQ(effects(true), 2);
    EXPECT_EQ(effects(false), 2) << "the paused click goes on where it stopped";
}

TEST_F(OptionsAudioTest, MusicOffPausesTheSongOnTheMixerAndOnResumesIt) {
    openOptions();
    ASSERT_TRUE(songPlaying("title"));
    tap("music64");
    EXPECT_FALSE(data().wantMusic);
    EXPECT_FALSE(songPlaying("title"));
    // Waiting a few frames shows that nothing in the frame loop starts the song again while music
    // is off.
    frames(10);
    EXPECT_FALSE(songPlaying("title"));
    tap("music64");
    EXPECT_TRUE(data().wantMusic);
    EXPECT_TRUE(songPlaying("title"));
    EXPECT_EQ(AUD->activeSongId(), "title");
}
