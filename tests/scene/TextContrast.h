#pragma once
// Measures how legible the texts on screen are: every visible text under a
// root is found in the live display tree, the frame is drawn twice (as it
// is, and with the texts' faces made clear, so their shadows and outlines
// stay), and the colour of each face is compared with the pixels right
// behind and around its glyphs, by the relative-luminance contrast ratio.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/Display.h"
#include "platform/DisplayObject.h"

namespace legibility {

// Relative luminance of an sRGB colour given as bytes.
inline double luminance(double r, double g, double b) {
    auto lin = [](double c) {
        c /= 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(r) + 0.7152 * lin(g) + 0.0722 * lin(b);
}

inline double contrast(double l1, double l2) {
    return (std::max(l1, l2) + 0.05) / (std::min(l1, l2) + 0.05);
}

struct Reading {
    std::string text;
    double fontSize = 0;
    double ratio = 0;      // 0 when the text left no mark on the frame
    bool drawn = false;
    int inkHeight = 0;     // pixel rows its glyphs cover
};

// Visible texts under root, in drawing order.
inline void collectTexts(plat::DisplayObject& o, double alpha, std::vector<plat::Text*>& out) {
    if (!o.isVisible) return;
    alpha *= std::clamp(o.alpha, 0.0, 1.0);
    if (alpha <= 0.01) return;
    if (o.kind() == plat::Kind::Text) {
        auto& t = static_cast<plat::Text&>(o);
        if (t.text().find_first_not_of(" ") != std::string::npos && t.fill.a > 0) out.push_back(&t);
        return;
    }
    if (o.kind() != plat::Kind::Group && o.kind() != plat::Kind::Container) return;
    for (const auto& kid : static_cast<plat::Group&>(o).children()) collectTexts(*kid, alpha, out);
}

// The texts a player reads: a text with a copy of itself drawn later within
// a few units is that copy's drop shadow, and left out.
inline std::vector<plat::Text*> faces(const std::vector<plat::Text*>& texts) {
    std::vector<plat::Text*> out;
    for (size_t i = 0; i < texts.size(); ++i) {
        const plat::Bounds a = texts[i]->contentBounds();
        bool shadow = false;
        for (size_t j = i + 1; j < texts.size() && !shadow; ++j) {
            const plat::Bounds b = texts[j]->contentBounds();
            shadow = texts[i]->text() == texts[j]->text() && texts[i]->fontSize() == texts[j]->fontSize() &&
                     std::abs(a.xMin - b.xMin) <= 5 && std::abs(a.yMin - b.yMin) <= 5;
        }
        if (!shadow) out.push_back(texts[i]);
    }
    return out;
}

// One reading per face under the roots, on the frame as it is drawn now.
inline std::vector<Reading> measure(plat::Display& display, const std::vector<plat::DisplayObject*>& roots) {
    std::vector<plat::Text*> texts;
    for (plat::DisplayObject* root : roots)
        if (root) collectTexts(*root, 1.0, texts);
    const std::vector<plat::Text*> faces = legibility::faces(texts);
    const plat::ContentMetrics& m = display.metrics();
    const int W = m.pixelWidth, H = m.pixelHeight;
    // A frame first: a picture whose look switched since the last drawn
    // frame (a fade that ended) is drawn the slow way once, a pixel apart.
    display.render();
    display.render();
    const std::vector<unsigned char> shown = display.readFrame();
    std::vector<float> saved;
    for (plat::Text* t : faces) {
        saved.push_back(t->fill.a);
        t->fill.a = 0;
    }
    display.render();
    const std::vector<unsigned char> behind = display.readFrame();
    for (size_t i = 0; i < faces.size(); ++i) faces[i]->fill.a = saved[i];
    display.render();

    std::vector<Reading> out;
    if (shown.size() != size_t(W) * H * 4 || behind.size() != shown.size()) return out;
    auto at = [&](const std::vector<unsigned char>& f, int x, int y, int c) { return double(f[(size_t(y) * W + x) * 4 + c]); };
    for (plat::Text* t : faces) {
        Reading r{t->text(), t->fontSize()};
        const plat::Bounds b = t->contentBounds();
        const int x0 = std::max(0, int(std::floor((b.xMin - m.screenOriginX) / m.xScale)) - 3);
        const int y0 = std::max(0, int(std::floor((b.yMin - m.screenOriginY) / m.yScale)) - 3);
        const int x1 = std::min(W - 1, int(std::ceil((b.xMax - m.screenOriginX) / m.xScale)) + 3);
        const int y1 = std::min(H - 1, int(std::ceil((b.yMax - m.screenOriginY) / m.yScale)) + 3);
        if (x1 <= x0 || y1 <= y0) {
            out.push_back(r);
            continue;
        }
        const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
        std::vector<double> diff(size_t(bw) * bh);
        double maxDiff = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                double d = 0;
                for (int c = 0; c < 3; ++c) d = std::max(d, std::abs(at(shown, x, y, c) - at(behind, x, y, c)));
                diff[size_t(y - y0) * bw + (x - x0)] = d;
                maxDiff = std::max(maxDiff, d);
            }
        if (maxDiff < 8) {  // nothing of it reached the frame
            out.push_back(r);
            continue;
        }
        r.drawn = true;
        int inkTop = bh, inkBottom = -1;
        for (int v = 0; v < bh; ++v)
            for (int u = 0; u < bw; ++u)
                if (diff[size_t(v) * bw + u] >= 0.5 * maxDiff) {
                    inkTop = std::min(inkTop, v);
                    inkBottom = std::max(inkBottom, v);
                }
        r.inkHeight = inkBottom - inkTop + 1;
        // The face's colour: the mean of its fully covered pixels.
        double fr = 0, fg = 0, fb = 0, n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (diff[size_t(y - y0) * bw + (x - x0)] >= 0.8 * maxDiff) {
                    fr += at(shown, x, y, 0), fg += at(shown, x, y, 1), fb += at(shown, x, y, 2), n += 1;
                }
        const double face = luminance(fr / n, fg / n, fb / n);
        // What lies behind: the frame without the face, under the glyphs
        // and up to two pixels around them.
        std::vector<double> ratios;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                bool near = false;
                for (int dy = -2; dy <= 2 && !near; ++dy)
                    for (int dx = -2; dx <= 2 && !near; ++dx) {
                        const int u = x + dx - x0, v = y + dy - y0;
                        near = u >= 0 && v >= 0 && u < bw && v < bh && diff[size_t(v) * bw + u] >= 0.5 * maxDiff;
                    }
                if (near)
                    ratios.push_back(contrast(face, luminance(at(behind, x, y, 0), at(behind, x, y, 1), at(behind, x, y, 2))));
            }
        std::sort(ratios.begin(), ratios.end());
        // The tenth percentile: nine in ten of the pixels behind do at least this well.
        r.ratio = ratios.empty() ? 0 : ratios[ratios.size() / 10];
        out.push_back(r);
    }
    return out;
}

}  // namespace legibility
