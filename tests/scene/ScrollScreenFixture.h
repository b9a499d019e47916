#pragma once
// The whole game started headless and settled on the title, for the two
// scrolling menu pages. Screens they lead to that are not in the build yet
// are stood in for by plain scenes.
#include <string>
#include <vector>

#include "GameFixture.h"

class ScrollScreenFixture : public GameFixture {
protected:
    void SetUp() override { start(); }

    // A fresh run on a screen of that pixel size.
    void start(int pixelWidth = 540, int pixelHeight = 960) {
        startToTitle({.seed = 3, .pixelWidth = pixelWidth, .pixelHeight = pixelHeight},
                     {"scene.Options", "scene.Info"});
    }

    // Every text under a group, in drawing order.
    static void collectTexts(const plat::DisplayObject& object, std::vector<const plat::Text*>& out) {
        if (object.kind() == plat::Kind::Text) out.push_back(static_cast<const plat::Text*>(&object));
        if (const auto* g = dynamic_cast<const plat::Group*>(&object))
            for (const auto& child : g->children()) collectTexts(*child, out);
    }
    std::vector<const plat::Text*> alertTexts() {
        std::vector<const plat::Text*> out;
        collectTexts(engine->display().systemLayer(), out);
        return out;
    }
    const plat::Text* alertText(const std::string& s) {
        for (const plat::Text* t : alertTexts())
            if (t->text() == s) return t;
        return nullptr;
    }
};
