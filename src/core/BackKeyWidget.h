#pragma once
// The hint strip that asks for a second back press before the app closes:
// "press back key again to exit" slides in at the top, stays 3 s and slides
// out. A second press within 3000 ms of the one that opened the window lets
// the platform leave the application.
#include <optional>

#include "platform/DisplayObject.h"
#include "platform/Types.h"

class BackKeyWidget {
public:
    BackKeyWidget() = default;
    ~BackKeyWidget();
    BackKeyWidget(const BackKeyWidget&) = delete;
    BackKeyWidget& operator=(const BackKeyWidget&) = delete;

    // True when the press is consumed; false when the platform's default
    // back action (leaving the application) is to happen.
    bool onBackKeyPress();
    // Builds the strip and starts its slide-in and its delayed slide-out.
    void show();
    // Makes the strip invisible, if there is one.
    void hide();
    // Cancels the strip's animations, removes it and closes the window.
    void destroy();

    bool isShown() const { return static_cast<bool>(group_); }
    const plat::Ref<plat::Group>& group() const { return group_; }
    const std::optional<double>& lastBackKeyTime() const { return lastBackKeyTime_; }

    static constexpr double kWindowMs = 3000;  // second press within this leaves
    static constexpr const char* kText = "press back key again to exit";

private:
    static double now();
    void cancelTransitions();

    plat::Ref<plat::Group> group_;
    plat::Ref<plat::Group> panel_;
    plat::Ref<plat::Text> text_;
    plat::TransitionId transition1_ = 0;  // slide-in
    plat::TransitionId transition2_ = 0;  // delayed slide-out
    std::optional<double> lastBackKeyTime_;
};
