#include "platform/ContentArea.h"

#include <algorithm>
#include <cmath>

#include "config.h"

namespace plat {

ContentSize contentSizeFor(int pixelWidth, int pixelHeight) {
    // A zero-sized window (minimised) still gives a usable, finite area.
    const int pw = std::max(1, pixelWidth), ph = std::max(1, pixelHeight);
    return {static_cast<double>(config::kContentWidth), std::max(1, config::contentHeightFor(pw, ph)) * 1.0};
}

ContentSize uprightContentSizeFor(int pixelWidth, int pixelHeight) {
    return contentSizeFor(std::min(pixelWidth, pixelHeight), std::max(pixelWidth, pixelHeight));
}

ContentMetrics measureContent(int pixelWidth, int pixelHeight, const ContentSize& content, const Insets& safeInsets) {
    ContentMetrics m;
    const int pw = std::max(1, pixelWidth), ph = std::max(1, pixelHeight);
    m.pixelWidth = pw;
    m.pixelHeight = ph;
    m.contentWidth = std::max(1.0, content.width);
    m.contentHeight = std::max(1.0, content.height);

    // Pixels per unit: letterbox fits the whole content area on the screen;
    // without it the content fills the screen and its overflow is cut.
    const double fitX = pw / m.contentWidth, fitY = ph / m.contentHeight;
    const double scale = config::kLetterbox ? std::min(fitX, fitY) : std::max(fitX, fitY);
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

ContentMetrics measureContent(int pixelWidth, int pixelHeight, const Insets& safeInsets) {
    return measureContent(pixelWidth, pixelHeight, contentSizeFor(pixelWidth, pixelHeight), safeInsets);
}

ContentPlacement placeContent(const ContentMetrics& m) {
    ContentPlacement p;
    p.scale = 1.0 / m.xScale;
    p.offsetX = -m.screenOriginX * p.scale;
    p.offsetY = -m.screenOriginY * p.scale;
    return p;
}

}  // namespace plat
