#include "platform/ContentArea.h"

#include <algorithm>
#include <cmath>

namespace plat {

ContentMetrics measureContent(int pixelWidth, int pixelHeight, const Insets& safeInsets) {
    ContentMetrics m;
    // A zero-sized window (minimised) still gives a usable, finite area.
    int pw = std::max(1, pixelWidth), ph = std::max(1, pixelHeight);
    m.pixelWidth = pw;
    m.pixelHeight = ph;
    m.contentWidth = kContentWidth;
    m.contentHeight = std::max(1.0, std::floor(static_cast<double>(kContentWidth) * ph / pw));

    double scale = std::min(pw / m.contentWidth, ph / m.contentHeight);  // pixels per unit
    m.xScale = m.yScale = 1.0 / scale;
    m.actualContentWidth = pw / scale;
    m.actualContentHeight = ph / scale;
    m.viewableContentWidth = std::min(m.contentWidth, m.actualContentWidth);
    m.viewableContentHeight = std::min(m.contentHeight, m.actualContentHeight);
    // Centred across, top-aligned: the screen's left edge lies left of content x 0
    // by half the spare width.
    m.screenOriginX = -(m.actualContentWidth - m.contentWidth) / 2;
    m.screenOriginY = 0;
    m.contentCenterX = m.contentWidth / 2;
    m.contentCenterY = m.contentHeight / 2;

    double left = std::max(0, safeInsets.left) * m.xScale, right = std::max(0, safeInsets.right) * m.xScale;
    double top = std::max(0, safeInsets.top) * m.yScale, bottom = std::max(0, safeInsets.bottom) * m.yScale;
    m.safeX = m.screenOriginX + left;
    m.safeY = m.screenOriginY + top;
    m.safeWidth = std::max(0.0, m.actualContentWidth - left - right);
    m.safeHeight = std::max(0.0, m.actualContentHeight - top - bottom);
    return m;
}

ContentPlacement placeContent(const ContentMetrics& m) {
    ContentPlacement p;
    p.scale = 1.0 / m.xScale;
    p.offsetX = -m.screenOriginX * p.scale;
    p.offsetY = -m.screenOriginY * p.scale;
    return p;
}

}  // namespace plat
