// Every way from one screen to the next, as the scene manager is asked for
// it: the call, the target, the effect and its time. Each control is pressed
// where it is drawn, on the whole game running headless.
#include <functional>
#include <string>
#include <vector>

#include "LayoutTable.h"
#include "MenuFixture.h"
#include "scene/PlayFixture.h"

namespace {

struct Request {
    std::string call, to, effect;
    double time;
};

std::ostream& operator<<(std::ostream& os, const Request& r) {
    return os << r.call << " " << r.to << " \"" << r.effect << "\" " << r.time << " ms";
}

bool operator==(const Request& a, const Request& b) {
    return a.call == b.call && a.to == b.to && a.effect == b.effect && a.time == b.time;
}

// Records what the scene manager is asked for, from the moment it is made.
class Recorder {
public:
    void listen() {
        storyboard->onRequest = [this](const SceneRequest& r) {
            requests.push_back({r.call, r.sceneName, r.effect, r.time});
        };
    }
    // The first request since the last clear, or an empty one.
    Request first() const { return requests.empty() ? Request{"none", "", "", 0} : requests.front(); }
    // The first request for that scene.
    Request firstFor(const std::string& to) const {
        for (const Request& r : requests)
            if (r.to == to) return r;
        return {"none", to, "", 0};
    }
    std::vector<Request> requests;
};

class MenuEdgesTest : public MenuFixture {
protected:
    void SetUp() override {
        onStarted = [this] { recorder.listen(); };
        MenuFixture::SetUp();
        standIn({"test.Between"});  // a screen to start each change from
    }
    const plat::DisplayObject& view() const { return *storyboard->getCurrentScene()->view; }
    void tapShown(const std::string& what) {
        const plat::DisplayObject* o = layout::find(*storyboard->getScene(storyboard->getTopmostSceneName())->view, what);
        ASSERT_NE(o, nullptr) << what;
        tapOn(*o);
    }
    Recorder recorder;
};

TEST_F(MenuEdgesTest, StartUpGoesToTheSplashAndTheSplashToTheTitle) {
    // The first change takes the manager's defaults: a 300 ms cross-fade.
    EXPECT_EQ(storyboard->defaultEffectName, "crossFade");
    EXPECT_EQ(storyboard->defaultEffectTime, 300);
    EXPECT_EQ(recorder.firstFor("scene.Title"), (Request{"gotoScene", "scene.Title", "crossFade", 250}));
}

// From each screen, each control: the change it asks for.
TEST_F(MenuEdgesTest, EveryMenuEdge) {
    struct Edge {
        const char* from;
        std::function<void()> act;
        const char* label;  // what the action presses
        Request want;
    };
    auto tap = [this](const char* what) { return std::function<void()>([this, what] { tapShown(what); }); };
    auto back = [this] { pressBack(); };
    const std::vector<Edge> edges = {
        {"scene.Title", tap("play128"), "play", {"gotoScene", "scene.Select", "fadeOver", 200}},
        {"scene.Title", tap("gear64"), "gear", {"gotoScene", "scene.Options", "fade", 200}},
        {"scene.Select", tap("layout 1"), "a board", {"gotoScene", "scene.Play", "fadeOver", 200}},
        {"scene.Select", tap("back64"), "back button", {"gotoScene", "scene.Title", "fadeOver", 200}},
        {"scene.Select", back, "back key", {"gotoScene", "scene.Title", "fadeOver", 200}},
        {"scene.Options", tap("stats128x64"), "statistics", {"gotoScene", "scene.Stats", "fade", 200}},
        {"scene.Options", tap("images/buttonInfo.png"), "scoring", {"gotoScene", "scene.Scoring", "fade", 200}},
        {"scene.Options", tap("back64"), "back button", {"gotoScene", "scene.Title", "fadeOver", 200}},
        {"scene.Options", back, "back key", {"gotoScene", "scene.Title", "fadeOver", 200}},
        {"scene.Options", tap("palette64"), "swatch 6", {"showOverlay", "dialog.Palette", "fade", 100}},
        {"scene.Stats", tap("back64"), "back button", {"gotoScene", "scene.Options", "fadeOver", 200}},
        {"scene.Stats", back, "back key", {"gotoScene", "scene.Info", "fadeOver", 200}},
        {"scene.Scoring", tap("back64"), "back button", {"gotoScene", "scene.Options", "fadeOver", 200}},
        {"scene.Scoring", back, "back key", {"gotoScene", "scene.Info", "fadeOver", 200}},
        {"scene.Info", tap("stats128x64"), "statistics", {"gotoScene", "scene.Stats", "fade", 200}},
        {"scene.Info", tap("scoring128x48"), "scoring", {"gotoScene", "scene.Scoring", "fade", 200}},
        {"scene.Info", tap("moregames64"), "more games", {"gotoScene", "scene.MoreGames", "fadeOver", 200}},
        {"scene.Info", tap("back64"), "back button", {"gotoScene", "scene.Title", "fadeOver", 200}},
        {"scene.Info", back, "back key", {"gotoScene", "scene.Title", "fadeOver", 200}},
        {"scene.Info",
         [this] {
             for (int i = 0; i < 5; ++i) tapShown("Version: 1.1.2d");
         },
         "five presses on the version", {"showOverlay", "dialog.CodeEntry", "fade", 100}},
        {"scene.MoreGames", tap("back64"), "back button", {"gotoScene", "scene.Info", "fadeOver", 200}},
        {"scene.MoreGames", back, "back key", {"gotoScene", "scene.Info", "fadeOver", 200}},
    };
    for (const Edge& e : edges) {
        SCOPED_TRACE(std::string(e.from) + ", " + e.label);
        go("test.Between");
        go(e.from);
        settle();
        recorder.requests.clear();
        e.act();
        EXPECT_EQ(recorder.first(), e.want);
        ASSERT_TRUE(waitFor([] { return !storyboard->isTouchBlocked(); }));
        while (storyboard->getOverlayCount() > 0) {
            storyboard->hideOverlay({.effect = "fade", .time = 10});
            frames(3);
        }
    }
}

// The palette and the keypad close with a 200 ms fade, by button or back key.
TEST_F(MenuEdgesTest, OverlaysCloseWithAFade) {
    struct Case {
        const char* scene;
        std::function<void()> open;
        const char* overlay;
        bool byKey;
    };
    auto palette = [this] { tapShown("palette64"); };
    auto keypad = [this] {
        for (int i = 0; i < 5; ++i) tapShown("Version: 1.1.2d");
    };
    for (const Case& c : {Case{"scene.Options", palette, "dialog.Palette", false},
                          Case{"scene.Options", palette, "dialog.Palette", true},
                          Case{"scene.Info", keypad, "dialog.CodeEntry", false},
                          Case{"scene.Info", keypad, "dialog.CodeEntry", true}}) {
        SCOPED_TRACE(std::string(c.overlay) + (c.byKey ? " by the back key" : " by its button"));
        go("test.Between");
        go(c.scene);
        settle();
        c.open();
        ASSERT_TRUE(waitForOverlay(c.overlay));
        recorder.requests.clear();
        if (c.byKey)
            pressBack();
        else
            tapShown("close64");
        EXPECT_EQ(recorder.first(), (Request{"hideOverlay", c.overlay, "fade", 200}));
        ASSERT_TRUE(waitForNoOverlay());
    }
}

// The more-games screen goes back where it was sent from; the back key
// always to the info screen.
TEST_F(MenuEdgesTest, MoreGamesBackButtonReturnsToItsSender) {
    storyboard->gotoScene("scene.MoreGames",
                          {.effect = "crossFade", .time = 10, .params = {{"backSceneName", "scene.Title"}}});
    settle();
    recorder.requests.clear();
    tapShown("back64");
    EXPECT_EQ(recorder.first(), (Request{"gotoScene", "scene.Title", "fadeOver", 200}));
}

class PlayEdgesTest : public PlayFixture {
protected:
    void SetUp() override {
        PlayFixture::SetUp();
        recorder.listen();
    }
    void restartRecording() {
        restart();
        recorder.listen();
    }
    void tapShown(const std::string& what) {
        const plat::DisplayObject* o = layout::find(*storyboard->getScene(storyboard->getTopmostSceneName())->view, what);
        ASSERT_NE(o, nullptr) << what;
        tapOn(*o);
    }
    // An ad wanted (sixth game, long since the last) and loaded.
    void adDue() {
        USR->data->playCountPersist = 10;
        ADM->lastAdTime = nowSeconds - 1000;
        net->loaded = true;
    }
    Recorder recorder;
};

TEST_F(PlayEdgesTest, PauseOverlayComesAndGoesWithAFade) {
    startGame();
    recorder.requests.clear();
    tap(play()->pauseButton());
    EXPECT_EQ(recorder.first(), (Request{"showOverlay", "dialog.Paused", "fade", 100}));
    ASSERT_TRUE(waitForOverlay(Paused::NAME));
    recorder.requests.clear();
    tapShown("play128");
    EXPECT_EQ(recorder.first(), (Request{"hideOverlay", "dialog.Paused", "fade", 200}));
}

// The restart scene hands over to a new game on its second frame.
TEST_F(PlayEdgesTest, RestartGoesThroughTheRestartScene) {
    startGame();
    pauseWithButton();
    recorder.requests.clear();
    tapShown("redo64");
    EXPECT_EQ(recorder.first(), (Request{"gotoScene", "scene.Redo", "fadeOver", 200}));
    ASSERT_TRUE(waitFor([&] { return !recorder.firstFor(Play::NAME).effect.empty(); }));
    EXPECT_EQ(recorder.firstFor(Play::NAME), (Request{"gotoScene", Play::NAME, "fadeOver", 100}));
}

// Every way out of the two overlays, straight and through the ad cut
// scene when an ad is due, and the ad cut scene on to the target.
TEST_F(PlayEdgesTest, WaysOutOfThePauseAndGameOverOverlays) {
    struct Case {
        bool gameOver;
        const char* control;  // what is pressed; "back" for the back key
        const char* target;
        double time;
    };
    const std::vector<Case> cases = {
        {false, "redo64", "scene.Redo", 200},    {false, "list64", "scene.Select", 200},
        {false, "home64", "scene.Title", 200},   {true, "redo64", "scene.Redo", 200},
        {true, "list64", "scene.Select", 200},   {true, "home64", "scene.Title", 200},
        {true, "Change settings", "scene.Options", 200},
    };
    for (bool ad : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.gameOver ? "game over, " : "paused, ") + c.control + (ad ? ", ad due" : ""));
            restartRecording();
            if (ad) adDue();
            startGame();
            if (c.gameOver) {
                playFirstJumpsToTheEnd();
                recorder.requests.clear();
                ASSERT_TRUE(waitForOverlay(GameOver::NAME, 200));
                EXPECT_EQ(recorder.first(), (Request{"showOverlay", GameOver::NAME, "fade", 300}));
            } else {
                pauseWithButton();
            }
            recorder.requests.clear();
            tapShown(c.control);
            if (!ad) {
                EXPECT_EQ(recorder.first(), (Request{"gotoScene", c.target, "fadeOver", c.time}));
                continue;
            }
            EXPECT_EQ(recorder.first(), (Request{"gotoScene", "scene.AdCut", "fade", 10}));
            ASSERT_TRUE(waitFor([&] { return !recorder.firstFor(c.target).effect.empty(); }, 400));
            EXPECT_EQ(recorder.firstFor(c.target), (Request{"gotoScene", c.target, "crossFade", 200}));
        }
    }
}

// The back key on the game-over overlay restarts the board, slowly, and
// never through an ad.
TEST_F(PlayEdgesTest, GameOverBackKeyRestartsWithAHalfSecondFade) {
    adDue();
    startGame();
    playFirstJumpsToTheEnd();
    ASSERT_TRUE(waitForOverlay(GameOver::NAME, 200));
    recorder.requests.clear();
    EXPECT_TRUE(pressBack());
    EXPECT_EQ(recorder.first(), (Request{"gotoScene", "scene.Redo", "fadeOver", 500}));
}

}  // namespace
