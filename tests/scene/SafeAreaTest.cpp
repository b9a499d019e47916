// Notched screens: on every screen and overlay, everything a player must
// read or touch lies inside the safe area. The walk visits each screen at
// the insets of common notched phones and checks the bounds of every text
// and every touch target that is drawn. Content that scrolls must start
// below the notch and stay within the sides; the rest of it is reached by
// scrolling.
#include <functional>
#include <string>
#include <vector>

#include "GameFixture.h"
#include "core/Screen.h"
#include "game/BoardLayouts.h"
#include "scene/MoreGames.h"
#include "scene/Scoring.h"
#include "scene/Select.h"
#include "scene/Title.h"
#include "scene/Stats.h"

namespace {

struct Phone {
    const char* name;
    int width, height;  // pixels
    int top, bottom;    // insets, pixels
};

// A 540 x 960 phone with a deep notch and a tall gesture bar, and two
// phones at their own point sizes and insets.
const Phone kPhones[] = {
    {"540x960 80/60", 540, 960, 80, 60},
    {"390x844 47/34", 390, 844, 47, 34},
    {"393x852 59/34", 393, 852, 59, 34},
};

struct Visit {
    const char* scene;
    const char* overlay;  // shown over the scene, or nullptr
    bool backOnce = false;  // the back key pressed once first (the title's exit hint)
};

const Visit kVisits[] = {
    {"scene.Title", nullptr},     {"scene.Title", nullptr, true},   {"scene.Select", nullptr},        {"scene.Options", nullptr},
    {"scene.Options", "dialog.Palette"}, {"scene.Info", nullptr},   {"scene.Info", "dialog.CodeEntry"},
    {"scene.Stats", nullptr},     {"scene.Scoring", nullptr},       {"scene.MoreGames", nullptr},
    {"scene.Play", nullptr},      {"scene.Play", "dialog.Paused"},  {"scene.Play", "dialog.GameOver"},
};

class SafeAreaTest : public GameFixture {
protected:
    // The groups whose content scrolls, on the screens that have them.
    std::vector<const plat::DisplayObject*> scrolling(const std::string& scene) const {
        Scene* s = storyboard->getScene(scene);
        if (auto* stats = dynamic_cast<Stats*>(s)) return {stats->list().get()};
        if (auto* scoring = dynamic_cast<Scoring*>(s)) return {scoring->page().get()};
        if (auto* more = dynamic_cast<MoreGames*>(s)) return {more->scrollGroup().get()};
        if (auto* list = dynamic_cast<Select*>(s); list && list->scroller()) return {list->scroller()->panel.get()};
        return {};
    }

    static const plat::DisplayObject* textIn(const plat::Group& g, const std::string& text) {
        for (const auto& child : g.children()) {
            auto* t = dynamic_cast<const plat::Text*>(child.get());
            if (t && t->text() == text) return t;
        }
        return nullptr;
    }

    void walk(const plat::DisplayObject& o, bool inScroll, const std::vector<const plat::DisplayObject*>& scrollers,
              std::vector<std::string>& out) const {
        if (!o.isVisible || o.alpha <= 0) return;
        for (const plat::DisplayObject* s : scrollers)
            if (&o == s) inScroll = true;
        if (o.kind() == plat::Kind::Container) {
            // Clipped content shows only inside its box: the box is what is read.
            check(o, "box", false, out);
            return;
        }
        if (auto* g = dynamic_cast<const plat::Group*>(&o)) {
            if ((g->onTouch || g->onTap) && !coversTheScreen(*g)) check(o, "touch group " + g->name, inScroll, out);
            for (const auto& child : g->children()) walk(*child, inScroll, scrollers, out);
            return;
        }
        if (auto* t = dynamic_cast<const plat::Text*>(&o)) {
            if (!t->text().empty()) check(o, "text \"" + t->text() + "\"", inScroll, out);
        } else if ((o.onTouch || o.onTap) && !coversTheScreen(o)) {
            check(o, "touch target " + o.name, inScroll, out);
        }
    }

    // Backdrops, header bands and drag surfaces take touches across the
    // whole width of the screen: they are no controls.
    static bool coversTheScreen(const plat::DisplayObject& o) {
        return o.contentBounds().width() >= screen->width - 1;
    }

    static void check(const plat::DisplayObject& o, const std::string& what, bool inScroll,
                      std::vector<std::string>& out) {
        const plat::Bounds b = o.contentBounds();
        const ScreenArea& safe = screen->safe;
        constexpr double kSlack = 0.5;
        const bool inside = b.xMin >= safe.minX - kSlack && b.xMax <= safe.maxX + kSlack &&
                            b.yMin >= safe.minY - kSlack && (inScroll || b.yMax <= safe.maxY + kSlack);
        if (inside) return;
        out.push_back(what + " at x " + std::to_string(b.xMin) + ".." + std::to_string(b.xMax) + ", y " +
                      std::to_string(b.yMin) + ".." + std::to_string(b.yMax) + " (safe y " +
                      std::to_string(safe.minY) + ".." + std::to_string(safe.maxY) + ")");
    }

    void show(const Visit& v) {
        if (storyboard->getCurrentSceneName() != v.scene) go(v.scene);
        frames(20);  // every entrance has ended
        if (v.backOnce) {
            backKey();
            frames(10);  // the hint has slid in
        }
        if (!v.overlay) return;
        nlohmann::json params = nullptr;
        if (std::string(v.overlay) == "dialog.GameOver")
            params = {{"layout", BoardLayouts::DEFAULT_KEY}, {"score", 12}, {"isBestScore", true}};
        storyboard->showOverlay(v.overlay, {.effect = "fade", .time = 10, .params = params, .isModal = true});
        frames(20);
    }
};

TEST_F(SafeAreaTest, EveryTextAndTouchTargetLiesInsideTheSafeArea) {
    for (const Phone& phone : kPhones) {
        startToTitle({.seed = 3, .pixelWidth = phone.width, .pixelHeight = phone.height,
                      .safeArea = {.top = phone.top, .bottom = phone.bottom}});
        ASSERT_GT(screen->safe.minY, 0) << phone.name;
        for (const Visit& v : kVisits) {
            const std::string where = std::string(phone.name) + " " + v.scene + (v.overlay ? std::string(" + ") + v.overlay : "");
            SCOPED_TRACE(where);
            show(v);
            const std::string top = v.overlay ? v.overlay : v.scene;
            Scene* s = storyboard->getScene(top);
            ASSERT_TRUE(s && s->view) << "not shown";
            std::vector<std::string> outside;
            walk(*s->view, false, scrolling(top), outside);
            if (auto* title = dynamic_cast<Title*>(s); title && v.backOnce) {
                const plat::Group* hint = title->backKeyWidget().group().get();
                ASSERT_NE(hint, nullptr) << "no exit hint";
                walk(*hint, false, {}, outside);
            }
            for (const std::string& o : outside) ADD_FAILURE() << o;
            if (auto* stats = dynamic_cast<Stats*>(s)) {
                // The title stands above the column headers, not over them.
                const plat::Text* title = stats->title().get();
                const plat::DisplayObject* header = textIn(*stats->list(), "BOARD");
                ASSERT_TRUE(title && header);
                EXPECT_LE(title->contentBounds().yMax, header->contentBounds().yMin);
            }
            if (v.overlay) {
                storyboard->hideOverlay({.effect = "fade", .time = 10});
                frames(10);
            }
        }
    }
}

}  // namespace
