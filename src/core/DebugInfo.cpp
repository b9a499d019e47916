/*
 * Draws a strip with memory and frame-rate figures and refreshes it from a per-frame listener.
 * init measures the screen, builds the objects once and registers the listener; show and toggle
 * call it when there is no overlay yet. The listener stays registered while the strip is hidden
 * but returns at once unless isActive is set. Figures come from the Sources functions, are
 * formatted into a fixed buffer and reach a text object only when they differ from what it shows.
 */
#include "core/DebugInfo.h"

#include <cmath>
#include <cstdio>

#include "platform/Engine.h"

std::unique_ptr<DebugInfo> DBG;

namespace {

constexpr const char* kMemStart = "MEM:";
constexpr const char* kFpsStart = "FPS:";
constexpr const char* kMsgStart = "DEV VERSION, DO NOT DISTRIBUTE";

// Where each text starts along the bottom edge, from the left.
constexpr double kMemOffset = 5;
// These two are fractions of the screen width, unlike the fixed offset above: on a screen 320 wide
// starting at 0, the texts begin at 5, 96 and 160.
constexpr double kFpsAt = 0.3;
constexpr double kMsgAt = 0.5;

// The engine is looked up at every reading, so the sources can be made before it exists; until
// then texture memory and clock read 0.
DebugInfo::Sources engineSources() {
    return {
        [] { return plat::memoryInUseKB(); },
        [] {
            plat::Engine* e = plat::engine();
            return e ? e->display().textureMemoryBytes() : 0.0;
        },
        [] {
            plat::Engine* e = plat::engine();
            return e ? e->getTimer() : 0.0;
        },
    };
}

// snprintf returns the length the full text would have had, or a negative number on failure. A
// result of 70 for the 64-character buffer is cut to the 63 characters really written before the
// closing zero; a failure gives an empty view.
std::string_view written(DebugInfo::Line& buffer, int n) {
    if (n < 0) return {};
    const auto size = static_cast<std::size_t>(n) < buffer.size() ? static_cast<std::size_t>(n) : buffer.size() - 1;
    return {buffer.data(), size};
}

}  // namespace

DebugInfo::DebugInfo() : DebugInfo(engineSources()) {}

// Reserving a full line up front lets change() reuse this string for the figures without
// allocating each time.
DebugInfo::DebugInfo(Sources sources) : sources_(std::move(sources)) { scratch_.reserve(Line{}.size()); }

DebugInfo::~DebugInfo() { kill(); }

void DebugInfo::init() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    const plat::ContentMetrics& m = e->display().metrics();
    screenWidth = m.actualContentWidth;
    screenHeight = m.actualContentHeight;
    left_ = m.screenOriginX;
    bottom_ = m.screenOriginY + m.actualContentHeight;
    if (debugGroup) {
        debugGroup->toFront();
    } else {
        build();
    }
    // init leaves the overlay hidden even if it was showing, so show and toggle set isActive only
    // after calling it.
    isActive = false;
    setVisible(false);
    restartWindow();
    // An id of 0 means no listener, which keeps a repeated init from counting each frame twice.
    // The listener holds this, so kill must remove it before the object goes away.
    if (!frameListener_) frameListener_ = e->events().addFrameListener([this](const plat::FrameEvent&) { onEnterFrame(); });
}

// Needs an engine, which init has checked. The strip is created before the texts so that they are
// drawn on top of it.
void DebugInfo::build() {
    plat::Display& display = plat::engine()->display();
    debugGroup = display.newGroup(display.stage());
    debugGroup->name = "debugInfo";
    whiteRect = display.newRect(*debugGroup, left_, bottom_, screenWidth, kStripHeight);
    // Anchored at its lower left corner, the strip grows up and to the right from the bottom edge.
    whiteRect->anchorX = 0;
    whiteRect->anchorY = 1;
    whiteRect->fill = plat::Color{1, 1, 1, 1};
    whiteRect->alpha = 0.5;
    auto makeText = [&](const char* text) {
        plat::TextOptions options;
        options.text = text;
        options.fontSize = kFontSize;
        plat::Ref<plat::Text> t = display.newText(*debugGroup, options);
        t->anchorX = 0;
        t->anchorY = 1;
        t->fill = plat::Color{0, 0, 0, 1};
        return t;
    };
    memText = makeText(kMemStart);
    fpsText = makeText(kFpsStart);
    msgText = makeText(kMsgStart);
    placeTexts();
}

void DebugInfo::placeTexts() {
    auto place = [this](const plat::Ref<plat::Text>& t, double x) {
        if (!t) return;
        t->x = x;
        t->y = bottom_;
    };
    place(memText, left_ + kMemOffset);
    place(fpsText, left_ + kFpsAt * screenWidth);
    place(msgText, left_ + kMsgAt * screenWidth);
}

void DebugInfo::show() {
    if (!debugGroup) init();
    isActive = true;
    setVisible(true);
    restartWindow();
}

void DebugInfo::hide() {
    isActive = false;
    setVisible(false);
}

// An overlay that was never made (a release build) is made here first.
void DebugInfo::toggle() {
    // init leaves isActive false, so the first toggle shows the overlay.
    if (!debugGroup) init();
    isActive = !isActive;
    setVisible(isActive);
    if (isActive) restartWindow();
}

void DebugInfo::setVisible(bool visible) {
    if (debugGroup) debugGroup->isVisible = visible;
}

void DebugInfo::setMemText(const std::string& text) { change(memText, text); }
void DebugInfo::setFpsText(const std::string& text) { change(fpsText, text); }
void DebugInfo::setMsgText(const std::string& text) { change(msgText, text); }

void DebugInfo::change(const plat::Ref<plat::Text>& target, std::string_view text) {
    plat::Text* t = target.get();
    // Equal text is left alone, so an unchanged figure costs only a comparison and does not count
    // as a change.
    if (!t || t->text() == text) return;
    scratch_.assign(text);  // fits the reserved room: no allocation
    t->setText(scratch_);
    ++textChanges_;
    placeTexts();
}

void DebugInfo::kill() {
    if (plat::Engine* e = plat::engine()) {
        if (frameListener_) e->events().removeFrameListener(frameListener_);
        if (plat::Group* g = debugGroup.get()) g->removeSelf();
    }
    // With the id at 0 and the refs empty, a second kill, such as the one from the destructor, has
    // nothing left to remove.
    frameListener_ = 0;
    debugGroup.reset();
    whiteRect.reset();
    memText.reset();
    fpsText.reset();
    msgText.reset();
    isActive = false;
}

// Count and start time must be reset together, since the rate is the one divided by the time
// passed since the other.
void DebugInfo::restartWindow() {
    frameCount = 0;
    startTime = sources_.clockMs ? sources_.clockMs() : 0;
}

void DebugInfo::onEnterFrame() {
    if (!isActive) return;
    ++frameCount;
    if (frameCount % kUpdateEvery == 0) {
        if (debugGroup) debugGroup->toFront();
        // Released memory goes back at once in this game: nothing to collect.
        updateFigures();
    }
    // Comes after the update: 300 is also a multiple of 30, so the figures at frame 300 still
    // cover the whole window.
    if (frameCount % kWindowFrames == 0) restartWindow();
}

void DebugInfo::updateFigures() {
    const double memory = sources_.memoryKB ? sources_.memoryKB() : 0;
    const double textures = sources_.textureBytes ? sources_.textureBytes() : 0;
    // Both lines share line_, and the returned view points into it, so the memory text must be set
    // before fpsLine overwrites the buffer.
    change(memText, memLine(line_, memory, textures));
    // Without a clock the elapsed time is 0, fpsLine returns nothing and the old rate text stays.
    const double now = sources_.clockMs ? sources_.clockMs() : startTime;
    std::string_view fps = fpsLine(line_, frameCount, now - startTime);
    if (!fps.empty()) change(fpsText, fps);
}

// Both figures are rounded to whole kilobytes: 2048.6 KB and 1572864 bytes give "MEM: 2049k /
// 1536k".
std::string_view DebugInfo::memLine(Line& buffer, double memoryKB, double textureBytes) {
    const long long memory = std::llround(memoryKB);
    const long long textures = std::llround(textureBytes / 1024.0);
    return written(buffer, std::snprintf(buffer.data(), buffer.size(), "MEM: %lldk / %lldk", memory, textures));
}

// Frames per second over the window, cut down to two decimals. The tiny
// allowance keeps 30 frames in 1000 ms from reading 29.99 after rounding
// errors of the clock. Empty when no time has passed.
std::string_view DebugInfo::fpsLine(Line& buffer, int frames, double elapsedMs) {
    // Written as a negated test so that a not-a-number time is turned away too.
    if (!(elapsedMs > 0)) return {};
    // 200 frames in 3000 ms are 66.666..., which floor cuts to 66.66 where plain formatting would
    // round up to 66.67.
    const double fps = std::floor(frames / elapsedMs * 1000.0 * 100.0 + 1e-6) / 100.0;
    return written(buffer, std::snprintf(buffer.data(), buffer.size(), "FPS: %.2f", fps));
}
