// Review aid: renders, through the game's own code, every frame of the UI
// sheet with its name and size, the three digit displays showing sample
// values, a burst of victory stars and a dancing text, over the stained
// background, into one PNG.
//
//   build/release/tools/contact_sheet [out/ui_contact_sheet.png]
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "core/ActorList.h"
#include "core/CacheManager.h"
#include "core/DancingText.h"
#include "core/GameUI.h"
#include "game/Actors.h"
#include "game/VictoryStar.h"
#include "platform/Engine.h"

namespace {

constexpr double kWidth = 480;
constexpr int kColumns = 6;
constexpr double kCellW = kWidth / kColumns, kCellH = 78, kBox = 60;
const plat::Color kInk{1, 0.95f, 0.85f, 1};
const char* kLabelFont = "RobotoCondensed-Regular";

void label(plat::Display& d, plat::Group& g, double x, double y, const std::string& s, double size = 7) {
    plat::TextOptions o;
    o.text = s;
    o.x = x;
    o.y = y;
    o.font = kLabelFont;
    o.fontSize = size;
    auto t = d.newText(g, o);
    t->fill = kInk;
}

// Every frame in sheet order, fitted into a box, its name and size below.
double drawFrames(plat::Display& d, plat::Group& g, double top) {
    const SheetInfo& info = CSH->uiSheetInfo;
    std::vector<std::pair<int, std::string>> byIndex;
    for (const auto& [name, index] : info.frameIndex()) byIndex.emplace_back(index, name);
    std::sort(byIndex.begin(), byIndex.end());
    int n = 0;
    for (const auto& [index, name] : byIndex) {
        double cx = kCellW * (n % kColumns + 0.5), cy = top + kCellH * (n / kColumns) + kBox / 2;
        const plat::SheetFrame* f = info.frame(index);
        auto box = d.newRect(g, cx, cy, kBox + 4, kBox + 4);
        box->fill = {0, 0, 0, 0.25f};
        auto img = d.newImage(g, CSH->uiSheet, index);
        double fit = std::min({1.0, kBox / f->width, kBox / f->height});
        img->x = cx;
        img->y = cy;
        img->xScale = img->yScale = fit;
        label(d, g, cx, cy + kBox / 2 + 7, name + "  " + std::to_string(f->width) + "x" + std::to_string(f->height));
        ++n;
    }
    return top + kCellH * ((n + kColumns - 1) / kColumns);
}

}  // namespace

int main(int argc, char** argv) {
    std::string out = argc > 1 ? argv[1] : "out/ui_contact_sheet.png";
    plat::EngineOptions options;
    options.headless = true;
    options.pixelWidth = 1440;
    options.pixelHeight = 4200;  // 480 x 1400 content units at 3 pixels each
    options.seed = 3;
    plat::Engine engine(options);
    plat::Display& d = engine.display();
    CSH = std::make_unique<CacheManager>();
    preloadImages();
    GUI = std::make_unique<GameUI>();
    if (!CSH->uiSheet) {
        std::fprintf(stderr, "no UI sheet\n");
        return 1;
    }
    const double height = d.metrics().contentHeight;

    auto layer = d.newGroup(d.stage());
    auto bg = d.newImageRect(*layer, "images/background.jpg", kWidth, height);
    bg->x = kWidth / 2;
    bg->y = height / 2;
    bg->fill = {0.96f, 0.85f, 0.6f, 1};

    label(d, *layer, kWidth / 2, 10, "UI sheet frames, by position", 9);
    double y = drawFrames(d, *layer, 24);

    // Digit displays as the play screen places them, with sample values.
    label(d, *layer, kWidth / 2, y + 8, "score 407, time 1234 ticks (41.1 s), moves 57; score 999999 and 0", 9);
    auto score = GUI->newSevenDigitDisplay(*layer, 452, y + 56, 46, CSH->uiSheet, CSH->bignumSpriteSpec);
    score->setAlpha(0.9);
    score->update(407, true);
    auto time = GUI->newTPSTimeDisplay(*layer, 160, y + 44, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
    time->update(1234, true);
    auto moves = GUI->newTPSMoveDisplay(*layer, 160, y + 70, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
    moves->update(57, true);
    auto full = GUI->newSevenDigitDisplay(*layer, 452, y + 124, 46, CSH->uiSheet, CSH->bignumSpriteSpec);
    full->update(999999, true);
    auto zero = GUI->newTPSMoveDisplay(*layer, 160, y + 124, 12, CSH->uiSheet, CSH->smallnumSpriteSpec);
    zero->update(0, true);
    y += 170;

    // A burst of three stars at each of five holes, caught mid-flight, with
    // its stars at every age from just shown to nearly gone.
    label(d, *layer, kWidth / 2, y, "victory stars, mid-burst; dancing text", 9);
    auto stars = ActorList::create();
    auto effects = d.newGroup(*layer);
    for (int i = 0; i < 5; ++i) Actors::createVictoryStars(*effects, 80 + i * 80, y + 110, *stars, 6);
    int k = 0;
    for (const auto& [key, actor] : stars->actors()) static_cast<VictoryStar*>(actor.get())->delay = 1 + k++ % 14;
    for (int f = 0; f < 16; ++f) stars->update();

    DancingText::Params p;
    p.group = layer.get();
    p.text = "EXCELLENT!";
    p.x = kWidth / 2;
    p.y = y + 250;
    p.fontName = GameUI::uiFontName;
    p.fontSize = 48;
    p.xspacing = 36;
    p.shadowOffset = 4;
    DancingText dance(p);
    dance.setState(DancingText::State::Visible);
    for (int f = 0; f < 60; ++f) dance.update();

    d.render();
    std::filesystem::create_directories(std::filesystem::path(out).parent_path().empty()
                                            ? std::filesystem::path(".")
                                            : std::filesystem::path(out).parent_path());
    bool ok = d.saveScreen(out);
    std::printf("%s %s\n", ok ? "wrote" : "could not write", out.c_str());
    GUI.reset();
    CSH.reset();
    return ok ? 0 : 1;
}
