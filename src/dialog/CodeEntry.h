#pragma once
// dialog.CodeEntry: the developer keypad over the info screen. The star key,
// pressed first, switches the debug overlay; the reset sequence offers to
// reset every setting and all progress; "#" clears what was typed.
#include <array>
#include <memory>
#include <string>

#include "core/Button.h"
#include "core/Scene.h"
#include "core/ShadowText.h"

class CodeEntry : public Scene {
public:
    static constexpr const char* NAME = "dialog.CodeEntry";
    static constexpr const char* RESET_TITLE = "'RESET' CODE ENTERED";
    static constexpr const char* RESET_MESSAGE = "WARNING!!  Reset ALL game settings and progress?";
    static constexpr std::array<const char*, 12> KEYS = {"1", "2", "3", "4", "5", "6",
                                                         "7", "8", "9", "*", "0", "#"};

    // What a key press asks for.
    enum class Action { None, ToggleDebug, OfferReset };

    CodeEntry() : Scene("DLG.CODE") {}

    void createScene(const SceneEvent& event) override;
    void willEnterScene(const SceneEvent& event) override;
    void exitScene(const SceneEvent& event) override;
    void destroyScene(const SceneEvent& event) override;
    bool onBackKeyPress() override;

    // Appends the key to the history and compares the whole history with
    // the known sequences; a match clears it.
    Action pushKey(const std::string& label);
    // The key as if it were tapped: pushKey, then what it asks for.
    void pressKey(const std::string& label);

    const std::string& codeButtonHistory() const { return codeButtonHistory_; }
    int frameCount() const { return frameCount_; }
    const std::array<plat::Ref<Button>, 12>& keys() const { return keys_; }
    const plat::Ref<Button>& closeButton() const { return close_; }
    const ShadowText* feedback() const { return feedback_.get(); }

private:
    void createFrame(plat::Group& parent, double cx, double cy);
    void createKeys(plat::Group& parent, double cx, double cy);
    void showFeedback(const std::string& text);
    void offerReset();
    void close();
    void onFrame();
    void stopFrames();

    std::string codeButtonHistory_;
    int frameCount_ = 0;
    bool closing_ = false;  // the hide has begun: later backs and closes do nothing
    plat::Ref<plat::Group> frame_;
    std::unique_ptr<ShadowText> title_, feedback_;
    std::array<std::unique_ptr<ShadowText>, 12> labels_;
    std::array<plat::Ref<Button>, 12> keys_;
    plat::Ref<Button> close_;
    plat::ListenerId frameListener_ = 0;
};
