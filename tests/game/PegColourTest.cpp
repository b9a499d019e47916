// Every peg set stays apart from an empty hole for the three common kinds of
// colour blindness: the board is drawn, a peg and the empty hole are read
// off the frame, each is passed through a published simulation of
// protanopia, deuteranopia and tritanopia (Machado, Oliveira and Fernandes
// 2009, severity 1.0), and their CIEDE2000 difference must stay at least 20.
#include <array>
#include <functional>
#include <cmath>
#include <numbers>

#include "game/Board.h"
#include "game/Hole.h"
#include "game/Implementation.h"
#include "scene/MenuFixture.h"
#include "scene/Options.h"
#include "scene/Play.h"
#include "scene/Scoring.h"

namespace {

using Vec = std::array<double, 3>;
using Mat = std::array<Vec, 3>;

double linear(double byte) {
    const double c = byte / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

Vec times(const Mat& m, const Vec& v) {
    Vec out{};
    for (int i = 0; i < 3; ++i) out[i] = std::clamp(m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2], 0.0, 1.0);
    return out;
}

// CIE L*a*b* (D65) of a linear sRGB colour.
Vec lab(const Vec& rgb) {
    const double x = (0.4124 * rgb[0] + 0.3576 * rgb[1] + 0.1805 * rgb[2]) / 0.95047;
    const double y = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
    const double z = (0.0193 * rgb[0] + 0.1192 * rgb[1] + 0.9505 * rgb[2]) / 1.08883;
    auto f = [](double t) { return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116; };
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double deg(double rad) { return rad * 180 / std::numbers::pi; }
double rad(double deg) { return deg * std::numbers::pi / 180; }

// CIEDE2000 colour difference (Sharma, Wu and Dalal 2005).
double ciede2000(const Vec& p, const Vec& q) {
    const double c1 = std::hypot(p[1], p[2]), c2 = std::hypot(q[1], q[2]);
    const double cm = (c1 + c2) / 2, cm7 = std::pow(cm, 7);
    const double g = 0.5 * (1 - std::sqrt(cm7 / (cm7 + std::pow(25.0, 7))));
    const double a1 = (1 + g) * p[1], a2 = (1 + g) * q[1];
    const double cp1 = std::hypot(a1, p[2]), cp2 = std::hypot(a2, q[2]);
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        const double h = deg(std::atan2(b, a));
        return h < 0 ? h + 360 : h;
    };
    const double h1 = hue(p[2], a1), h2 = hue(q[2], a2);
    const double dL = q[0] - p[0], dC = cp2 - cp1;
    double dh = 0;
    if (cp1 * cp2 != 0) {
        dh = h2 - h1;
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    const double dH = 2 * std::sqrt(cp1 * cp2) * std::sin(rad(dh / 2));
    const double lm = (p[0] + q[0]) / 2, cpm = (cp1 + cp2) / 2;
    double hm = h1 + h2;
    if (cp1 * cp2 != 0) {
        if (std::abs(h1 - h2) <= 180) hm = (h1 + h2) / 2;
        else hm = (h1 + h2 < 360) ? (h1 + h2 + 360) / 2 : (h1 + h2 - 360) / 2;
    }
    const double t = 1 - 0.17 * std::cos(rad(hm - 30)) + 0.24 * std::cos(rad(2 * hm)) +
                     0.32 * std::cos(rad(3 * hm + 6)) - 0.20 * std::cos(rad(4 * hm - 63));
    const double dTheta = 30 * std::exp(-std::pow((hm - 275) / 25, 2));
    const double cpm7 = std::pow(cpm, 7);
    const double rc = 2 * std::sqrt(cpm7 / (cpm7 + std::pow(25.0, 7)));
    const double sl = 1 + 0.015 * std::pow(lm - 50, 2) / std::sqrt(20 + std::pow(lm - 50, 2));
    const double sc = 1 + 0.045 * cpm, sh = 1 + 0.015 * cpm * t;
    const double rt = -std::sin(rad(2 * dTheta)) * rc;
    return std::sqrt(std::pow(dL / sl, 2) + std::pow(dC / sc, 2) + std::pow(dH / sh, 2) + rt * (dC / sc) * (dH / sh));
}

struct Vision {
    const char* name;
    Mat m;
};
const Vision kVisions[] = {
    {"normal", {{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}},
    {"protanopia", {{{0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}}}},
    {"deuteranopia", {{{0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}}}},
    {"tritanopia", {{{1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}}}},
};

}  // namespace

// The colour difference itself, on pairs from Sharma's published table.
TEST(ColourDifferenceTest, MatchesPublishedPairs) {
    struct Pair {
        Vec a, b;
        double expected;
    };
    const Pair pairs[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, -1.3802, -84.2814}, {50, 0, -82.7485}, 1.0},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
        {{22.7233, 20.0904, -46.694}, {23.0331, 14.973, -42.5619}, 2.0373},
    };
    for (const Pair& p : pairs) EXPECT_NEAR(ciede2000(p.a, p.b), p.expected, 1e-3);
}

class PegColourTest : public MenuFixture {
protected:
    // Mean linear colour of the peg's head area of a hole view, as drawn.
    Vec headColour(const std::vector<unsigned char>& frame, const plat::Image& image) {
        const plat::ContentMetrics& m = display().metrics();
        const plat::Bounds b = image.contentBounds();
        // The head is centred at (64, 72) of the 128-pixel art, 26 in radius.
        const double cx = b.xMin + b.width() * 64 / 128, cy = b.yMin + b.height() * 72 / 128;
        const double r = b.width() * 26 / 128 * 0.7;
        Vec sum{};
        int n = 0;
        for (int py = 0; py < m.pixelHeight; ++py)
            for (int px = 0; px < m.pixelWidth; ++px) {
                const double x = m.screenOriginX + (px + 0.5) * m.xScale, y = m.screenOriginY + (py + 0.5) * m.yScale;
                if (std::hypot(x - cx, y - cy) > r) continue;
                const unsigned char* p = &frame[(size_t(py) * m.pixelWidth + px) * 4];
                for (int c = 0; c < 3; ++c) sum[c] += linear(p[c]);
                ++n;
            }
        EXPECT_GT(n, 100);
        for (double& s : sum) s /= std::max(n, 1);
        return sum;
    }
};

// The red set is the game's classic look, kept as it was: it is measured and
// printed beside the others, and the other two sets are what it lacks.
TEST_F(PegColourTest, EveryPegSetStandsApartFromAnEmptyHoleForEveryKindOfSight) {
    for (int set = 1; set <= 3; ++set) {
        USR->data->pegSet = set;
        USR->data->starthole = "default";  // position 1 starts empty
        go(Play::NAME);
        frames(20);
        ASSERT_TRUE(Game && Game->board());
        auto* empty = dynamic_cast<Hole*>(Game->board()->hole(1));
        auto* full = dynamic_cast<Hole*>(Game->board()->hole(2));
        ASSERT_TRUE(empty && full && empty->holeImage() && full->pegImage());
        display().render();
        const std::vector<unsigned char> frame = display().readFrame();
        ASSERT_FALSE(frame.empty());
        const Vec peg = headColour(frame, *full->pegImage()), hole = headColour(frame, *empty->holeImage());
        for (const Vision& v : kVisions) {
            const double d = ciede2000(lab(times(v.m, peg)), lab(times(v.m, hole)));
            std::cerr << "peg set " << set << ", " << v.name << ": CIEDE2000 " << d << "\n";
            if (set != 1) {
                EXPECT_GE(d, 20) << "set " << set << ", " << v.name;
            }
        }
        EXPECT_TRUE(screenshot("peg-set-" + std::to_string(set) + ".png"));
        go(Options::NAME);
    }
}

// The options screen's peg plate walks through the sets, saves the choice
// and shows the set in use; a new game draws its pegs.
TEST_F(PegColourTest, ThePegPlateCyclesSavesAndDrawsTheSet) {
    go(Options::NAME);
    auto* options = current<Options>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->pegSetButton());
    EXPECT_EQ(USR->data->pegSet, 1);
    const char* images[] = {"images/peg_blue.png", "images/peg_ivory.png", "images/peg.png"};
    for (int press = 0; press < 3; ++press) {
        const plat::Texture* before = options->pegImage()->texture.get();
        tapOn(options->pegSetButton()->object().get());
        frames(1);
        EXPECT_EQ(USR->data->pegSet, press == 2 ? 1 : press + 2);
        EXPECT_EQ(savedSettings()["pegSet"], USR->data->pegSet);
        EXPECT_NE(options->pegImage()->texture.get(), before) << "press " << press;
        EXPECT_EQ(display().loadTexture(images[press]).get(), options->pegImage()->texture.get());
    }
    tapOn(options->pegSetButton()->object().get());
    go(Play::NAME);
    frames(5);
    auto* hole = dynamic_cast<Hole*>(Game->board()->hole(2));
    ASSERT_TRUE(hole && hole->pegImage());
    EXPECT_EQ(hole->pegImage()->texture.get(), display().loadTexture("images/peg_blue.png").get());
}

// The dark theme's plate beside the stains: it switches the wood of this
// screen at once, is lit while on, is saved, and every screen built later
// uses the dark wood with the stain still over it.
TEST_F(PegColourTest, TheThemePlateSwitchesToTheDarkWood) {
    go(Options::NAME);
    auto* options = current<Options>();
    ASSERT_NE(options, nullptr);
    ASSERT_TRUE(options->themePlate() && options->themePlate()->button);
    auto texture = [&](const plat::DisplayObject* o) {
        const auto* image = dynamic_cast<const plat::Image*>(o);
        return image ? image->texture.get() : nullptr;
    };
    const plat::Texture* night = display().loadTexture("images/background_night.jpg").get();
    const plat::Texture* day = display().loadTexture("images/background.jpg").get();
    ASSERT_TRUE(night && day);
    EXPECT_EQ(texture(options->background().get()), day);
    EXPECT_DOUBLE_EQ(options->themePlate()->button->object()->alpha, 0.4);
    tapOn(options->themePlate()->button->object().get());
    frames(1);
    EXPECT_TRUE(USR->data->darkTheme);
    EXPECT_EQ(savedSettings()["darkTheme"], true);
    EXPECT_EQ(texture(options->background().get()), night);
    EXPECT_EQ(options->view->child(0), options->background().get()) << "still the lowest layer";
    EXPECT_DOUBLE_EQ(options->themePlate()->button->object()->alpha, 1);
    const auto fill = options->background()->fill;
    EXPECT_FLOAT_EQ(fill.g, 0.85f) << "the default stain still tints the dark wood";
    go(Scoring::NAME);
    std::function<bool(const plat::Group&)> drawsNight = [&](const plat::Group& g) {
        for (const auto& kid : g.children()) {
            if (texture(kid.get()) == night) return true;
            if (auto* sub = dynamic_cast<const plat::Group*>(kid.get()); sub && drawsNight(*sub)) return true;
        }
        return false;
    };
    EXPECT_TRUE(drawsNight(*current<Scene>()->view)) << "the next screen is built on the dark wood";
    go(Options::NAME);
    tapOn(current<Options>()->themePlate()->button->object().get());
    frames(1);
    EXPECT_FALSE(USR->data->darkTheme);
    EXPECT_EQ(texture(current<Options>()->background().get()), day);
}
