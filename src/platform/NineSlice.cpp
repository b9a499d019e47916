/*
 * Builds a stretchable box from up to nine images of one file. Each axis is cut into three on its
 * own, and every row and column pair then becomes one image in a shared group.
 */
#include "platform/NineSlice.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace plat {
namespace {

// One axis of the slicing: where each of the three slices starts and how
// long it is, in the file (pixels) and on screen (units, from the box's edge).
struct Axis {
    std::array<int, 3> src, srcLen;
    std::array<double, 3> pos, len;
};

Axis sliceAxis(int size, double sourceInset, double total, double inset) {
    // At most half the picture, so the corners never overlap: size 100 with inset 60 gives 50,
    // leaving no middle.
    const int s = std::clamp(static_cast<int>(std::lround(sourceInset)), 0, size / 2);
    const double edge = std::clamp(inset, 0.0, total / 2);
    // With total 100 and inset 20 the positions are 0, 20, 80 and the lengths 20, 60, 20.
    return {{0, s, size - s}, {s, size - 2 * s, s}, {0, edge, total - edge}, {edge, total - 2 * edge, edge}};
}

}  // namespace

Ref<Group> newNineSlice(Display& display, Group& parent, const NineSlice& look, double x, double y, double w,
                        double h) {
    Ref<Group> group = display.newGroup(parent);
    Group* g = group.get();
    if (!g) return {};
    g->x = x;
    g->y = y;
    g->name = look.file;
    const auto texture = display.loadTexture(look.file);
    if (!texture) {
        // The group is already in the parent, so it must be taken out before giving up.
        g->removeSelf();
        return {};
    }
    const Axis across = sliceAxis(display.textureWidth(*texture), look.sourceInset, w, look.inset);
    const Axis down = sliceAxis(display.textureHeight(*texture), look.sourceInset, h, look.inset);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (across.len[col] <= 0 || down.len[row] <= 0 || across.srcLen[col] <= 0 || down.srcLen[row] <= 0)
                continue;
            Ref<Image> piece = display.newImageRect(*g, look.file, across.len[col], down.len[row]);
            Image* p = piece.get();
            if (!p) continue;
            p->srcX = across.src[col];
            p->srcY = down.src[row];
            p->srcW = across.srcLen[col];
            p->srcH = down.srcLen[row];
            // From the box's left edge to the piece's centre: for w 100 and inset 20 the columns
            // sit at -40, 0 and 40.
            p->x = -w / 2 + across.pos[col] + across.len[col] / 2;
            p->y = -h / 2 + down.pos[row] + down.len[row] / 2;
        }
    }
    return group;
}

}  // namespace plat
