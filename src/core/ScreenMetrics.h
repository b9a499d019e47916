#pragma once
// SCR: size and centre of the whole screen in content units, for full-screen
// backgrounds and centred dialogs. Measured at the end of the preload and
// again after every resize.
#include <functional>
#include <iosfwd>
#include <memory>

#include "platform/Display.h"

class ScreenMetrics {
public:
    using Source = std::function<plat::ContentMetrics()>;

    // Measures through `source` and reports to `out`.
    ScreenMetrics(Source source, std::ostream& out);
    // The engine's current metrics (defaults without an engine), stdout.
    ScreenMetrics();

    // Recomputes the four fields from the current metrics.
    void init();
    void init(const plat::ContentMetrics& metrics);
    // Six tab-separated lines: pixel, content, actual, viewable sizes, the
    // content scale and the screen origin.
    void report() const;
    static void report(const plat::ContentMetrics& metrics, std::ostream& out);

    // False until the first init; the fields are 0 until then.
    bool isMeasured() const { return measured_; }

    double SCREEN_WIDTH = 0;
    double SCREEN_HEIGHT = 0;
    double SCREEN_CENTER_X = 0;
    double SCREEN_CENTER_Y = 0;

private:
    Source source_;
    std::ostream* out_;
    bool measured_ = false;
};

extern std::unique_ptr<ScreenMetrics> SCR;
