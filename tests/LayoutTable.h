#pragma once
// Reads where things stand on screen by what they show: a sheet frame
// ("play128"), an image file ("images/title.png") or a text ("PAUSED"). A
// table of rows then states each element's place and look as numbers, and
// expectLayout compares them with the live display objects.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "core/CacheManager.h"
#include "core/SheetInfo.h"
#include "platform/DisplayObject.h"

namespace layout {

inline constexpr double ANY = std::numeric_limits<double>::quiet_NaN();

// The point of the on-screen bounds that a row's x and y name.
enum class At { Centre, Left, Right, Top, Bottom, TopLeft, BottomLeft };

struct Row {
    std::string shows = {};  // frame name, image file or text
    double x = ANY, y = ANY;
    double w = ANY, h = ANY;  // on-screen size, scale included
    double alpha = ANY;       // the object's own alpha
    double scale = ANY;       // the object's own xScale (and yScale)
    double fontSize = ANY;    // texts only
    At at = At::Centre;
    int nth = 0;              // which of several objects that show the same
    bool whole = false;       // the object's parent: a text with its shadow
};

// The palette sheet's frames, for the dialog that draws from it.
inline const SheetInfo& paletteSheetInfo() {
    static const SheetInfo info = SheetInfo::load(CacheManager::PALETTE_SHEET_INFO);
    return info;
}

inline std::string frameNameIn(const SheetInfo& info, const plat::Image& img) {
    for (const auto& [name, index] : info.frameIndex()) {
        const plat::SheetFrame* f = info.frame(index);
        if (f && f->x == img.srcX && f->y == img.srcY && f->width == img.srcW && f->height == img.srcH) return name;
    }
    return {};
}

// What an object shows: its text, its image file (a slice of one included),
// its sheet frame, or for
// a shape its size ("rect 240x460", "circle 25"); empty for groups.
inline std::string shows(const plat::DisplayObject& o) {
    char size[64];
    switch (o.kind()) {
        case plat::Kind::Text: return static_cast<const plat::Text&>(o).text();
        case plat::Kind::Rect:
            std::snprintf(size, sizeof size, "rect %gx%g", o.width(), o.height());
            return size;
        case plat::Kind::Circle:
            std::snprintf(size, sizeof size, "circle %g", o.width() / 2);
            return size;
        case plat::Kind::Image:
        case plat::Kind::Sprite: break;
        default: return {};
    }
    const auto& img = static_cast<const plat::Image&>(o);
    if (img.srcW == 0) return img.name;  // a whole file
    if (CSH && CSH->uiSheet && img.texture == CSH->uiSheet->texture) return frameNameIn(CSH->uiSheetInfo, img);
    if (CSH && CSH->layoutSheet && img.texture == CSH->layoutSheet->texture) {
        // The thumbnail sheet's frames have numbers, not names.
        for (int i = 1; i <= CSH->layoutSheetInfo.numFrames(); ++i) {
            const plat::SheetFrame* f = CSH->layoutSheetInfo.frame(i);
            if (f->x == img.srcX && f->y == img.srcY) return "layout " + std::to_string(i);
        }
        return {};
    }
    if (std::string frame = frameNameIn(paletteSheetInfo(), img); !frame.empty()) return frame;
    return img.name;  // a slice of a whole file
}

// Every object under root (root included) that shows `what`, in drawing order.
inline void findAll(const plat::DisplayObject& root, const std::string& what,
                    std::vector<const plat::DisplayObject*>& out) {
    if (shows(root) == what) out.push_back(&root);
    if (root.kind() == plat::Kind::Group || root.kind() == plat::Kind::Container)
        for (const auto& c : static_cast<const plat::Group&>(root).children()) findAll(*c, what, out);
}

inline const plat::DisplayObject* find(const plat::DisplayObject& root, const std::string& what, int nth = 0) {
    std::vector<const plat::DisplayObject*> all;
    findAll(root, what, all);
    return nth < static_cast<int>(all.size()) ? all[nth] : nullptr;
}

inline int count(const plat::DisplayObject& root, const std::string& what) {
    std::vector<const plat::DisplayObject*> all;
    findAll(root, what, all);
    return static_cast<int>(all.size());
}

// The named point of an object's bounds on screen.
inline void pointOf(const plat::Bounds& b, At at, double& x, double& y) {
    const double cx = (b.xMin + b.xMax) / 2, cy = (b.yMin + b.yMax) / 2;
    switch (at) {
        case At::Centre: x = cx, y = cy; break;
        case At::Left: x = b.xMin, y = cy; break;
        case At::Right: x = b.xMax, y = cy; break;
        case At::Top: x = cx, y = b.yMin; break;
        case At::Bottom: x = cx, y = b.yMax; break;
        case At::TopLeft: x = b.xMin, y = b.yMin; break;
        case At::BottomLeft: x = b.xMin, y = b.yMax; break;
    }
}

inline void expectNear(const char* what, double want, double got, double tolerance) {
    if (!std::isnan(want)) {
        EXPECT_NEAR(got, want, tolerance) << what;
    }
}

// Checks one object against a row; the row's `shows` is not looked up.
inline void expectPlaced(const plat::DisplayObject& o, const Row& r, double tolerance = 0.5) {
    const plat::Bounds b = o.contentBounds();
    double x = 0, y = 0;
    pointOf(b, r.at, x, y);
    expectNear("x", r.x, x, tolerance);
    expectNear("y", r.y, y, tolerance);
    expectNear("width", r.w, b.xMax - b.xMin, tolerance);
    expectNear("height", r.h, b.yMax - b.yMin, tolerance);
    expectNear("alpha", r.alpha, o.alpha, 1e-6);
    expectNear("xScale", r.scale, o.xScale, 1e-6);
    expectNear("yScale", r.scale, o.yScale, 1e-6);
    if (!std::isnan(r.fontSize)) {
        ASSERT_EQ(o.kind(), plat::Kind::Text) << "a font size for something that is no text";
        EXPECT_DOUBLE_EQ(static_cast<const plat::Text&>(o).fontSize(), r.fontSize) << "font size";
    }
}

// One line per object of the tree: what it shows, its centre, size, bounds,
// alpha and scale; printed when a row finds nothing.
inline std::string describe(const plat::DisplayObject& root, int depth = 0) {
    std::string out;
    const std::string what = shows(root);
    const plat::Bounds b = root.contentBounds();
    char line[256];
    std::snprintf(line, sizeof line, "%*s%s [%s] c=(%.2f, %.2f) %.2fx%.2f x=[%.2f,%.2f] y=[%.2f,%.2f] a=%.3f s=%.3f\n",
                  depth * 2, "", what.c_str(), std::to_string(static_cast<int>(root.kind())).c_str(),
                  (b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2, b.xMax - b.xMin, b.yMax - b.yMin, b.xMin, b.xMax,
                  b.yMin, b.yMax, root.alpha, root.xScale);
    out += line;
    if (root.kind() == plat::Kind::Group || root.kind() == plat::Kind::Container)
        for (const auto& c : static_cast<const plat::Group&>(root).children()) out += describe(*c, depth + 1);
    return out;
}

// Every row of the table, each found under root by what it shows.
inline void expectLayout(const plat::DisplayObject& root, const std::vector<Row>& rows, double tolerance = 0.5) {
    for (const Row& r : rows) {
        SCOPED_TRACE("\"" + r.shows + "\" #" + std::to_string(r.nth));
        const plat::DisplayObject* o = find(root, r.shows, r.nth);
        EXPECT_NE(o, nullptr) << "nothing on screen shows it; the screen holds:\n" << describe(root);
        if (o && r.whole) o = o->parent();
        if (o) {
            Row placed = r;
            if (r.whole) placed.fontSize = ANY;
            expectPlaced(*o, placed, tolerance);
        }
    }
}

// The rotating backdrop: its two wheels, both at the given alpha.
inline void expectBackdrop(const plat::DisplayObject& root, double alpha) {
    EXPECT_EQ(count(root, "images/spinner.png"), 2) << "backdrop wheels";
    for (int i = 0; i < 2; ++i)
        if (const plat::DisplayObject* w = find(root, "images/spinner.png", i)) {
            EXPECT_DOUBLE_EQ(w->alpha, alpha) << "backdrop alpha";
        }
}

}  // namespace layout
