#pragma once
// DBG: the debug overlay, a thin strip along the bottom of the screen with
// the memory in use and the measured frame rate. Debug builds show it from
// the preload on; the info screen's keypad switches it on and off. While
// shown it brings itself to the front once a second, above every scene.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "platform/DisplayObject.h"
#include "platform/Types.h"

class DebugInfo {
public:
    // Where the figures come from; by default the engine's.
    struct Sources {
        std::function<double()> memoryKB;      // the game's own memory, kilobytes
        std::function<double()> textureBytes;  // texture memory, bytes
        std::function<double()> clockMs;       // the platform's clock
    };

    static constexpr int kUpdateEvery = 30;   // frames between two updates of the figures
    static constexpr int kWindowFrames = 300;  // frames after which the measuring starts over
    static constexpr double kStripHeight = 12;
    static constexpr double kFontSize = 10;

    DebugInfo();
    explicit DebugInfo(Sources sources);
    ~DebugInfo();
    DebugInfo(const DebugInfo&) = delete;
    DebugInfo& operator=(const DebugInfo&) = delete;

    // Builds the overlay the first time (or brings it to the front), hidden.
    void init();
    void show();
    void hide();
    // Builds the overlay first when it was never made.
    void toggle();
    void setMemText(const std::string& text);
    void setFpsText(const std::string& text);
    void setMsgText(const std::string& text);
    // Removes the overlay's objects and its per-frame handler.
    void kill();

    // The per-frame handler.
    void onEnterFrame();

    // The texts for given figures, written into `buffer`.
    using Line = std::array<char, 64>;
    static std::string_view memLine(Line& buffer, double memoryKB, double textureBytes);
    static std::string_view fpsLine(Line& buffer, int frames, double elapsedMs);

    // How often a text of the overlay was actually changed (tests).
    int textChanges() const { return textChanges_; }

    bool isActive = false;
    double screenWidth = 0, screenHeight = 0;
    plat::Ref<plat::Group> debugGroup;
    plat::Ref<plat::Rect> whiteRect;
    plat::Ref<plat::Text> memText, fpsText, msgText;
    int frameCount = 0;
    double startTime = 0;

private:
    void build();
    void restartWindow();
    void updateFigures();
    // Puts `text` on `target` when it differs, without allocating.
    void change(const plat::Ref<plat::Text>& target, std::string_view text);
    void placeTexts();
    void setVisible(bool visible);

    Sources sources_;
    double left_ = 0, bottom_ = 0;
    plat::ListenerId frameListener_ = 0;
    std::string scratch_;
    Line line_{};
    int textChanges_ = 0;
};

extern std::unique_ptr<DebugInfo> DBG;
