/*
 * Draws straight onto the stage: first a rectangle centred on the content and sized to the actual
 * content area, then the name over it. Neither object is kept, so nothing here removes them later.
 */
#include "app/PlaceholderScreen.h"

void showPlaceholderScreen(plat::Engine& engine) {
    plat::Display& d = engine.display();
    const plat::ContentMetrics& m = d.metrics();
    if (auto back = d.newRect(d.stage(), m.contentCenterX, m.contentCenterY, m.actualContentWidth,
                              m.actualContentHeight)) {
        back->fill = {0.16f, 0.22f, 0.38f, 1};
    }
    plat::TextOptions title;
    title.text = "Vellora";
    title.x = m.contentCenterX;
    title.y = m.contentCenterY;
    title.fontSize = 48;
    title.align = plat::TextAlign::Center;
    if (auto text = d.newText(d.stage(), title)) text->fill = {1, 0.94f, 0.8f, 1};
}
