#include "core/ScreenMetrics.h"

#include <iostream>
#include <string_view>

#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<ScreenMetrics> SCR;

static plat::ContentMetrics engineMetrics() {
    plat::Engine* e = plat::engine();
    return e ? e->display().metrics() : plat::ContentMetrics{};
}

ScreenMetrics::ScreenMetrics(Source source, std::ostream& out)
    : source_(std::move(source)), out_(&out) {}

ScreenMetrics::ScreenMetrics() : ScreenMetrics(engineMetrics, std::cout) {}

void ScreenMetrics::init() { init(source_()); }

void ScreenMetrics::init(const plat::ContentMetrics& m) {
    SCREEN_WIDTH = m.actualContentWidth;
    SCREEN_HEIGHT = m.actualContentHeight;
    // The centre of the screen as shown: a window wider than the content
    // area puts the screen's left edge left of content x 0, so the centre
    // counts from there (on a phone the origin is 0 and this is half the size).
    SCREEN_CENTER_X = m.screenOriginX + SCREEN_WIDTH / 2;
    SCREEN_CENTER_Y = m.screenOriginY + SCREEN_HEIGHT / 2;
    measured_ = true;
}

void ScreenMetrics::report() const { report(source_(), *out_); }

static void reportLine(std::ostream& out, std::string_view label, double a, double b) {
    out << "#KWBN# SCR." << label << '\t' << Utility::numberToText(a) << '\t'
        << Utility::numberToText(b) << '\n';
}

void ScreenMetrics::report(const plat::ContentMetrics& m, std::ostream& out) {
    reportLine(out, "PWH", m.pixelWidth, m.pixelHeight);
    reportLine(out, "CWH", m.contentWidth, m.contentHeight);
    reportLine(out, "AWH", m.actualContentWidth, m.actualContentHeight);
    reportLine(out, "VWH", m.viewableContentWidth, m.viewableContentHeight);
    reportLine(out, "SXY", m.xScale, m.yScale);
    reportLine(out, "OXY", m.screenOriginX, m.screenOriginY);
    out.flush();
}
