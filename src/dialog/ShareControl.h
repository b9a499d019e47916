#pragma once
// The game-over overlay's SHARE control: the share button and its word on
// one line of the panel. A press sends the game's short result and a link
// to the same board and hole through the sharing service; when the text
// went onto the clipboard the word gives way to a note for a few seconds.
#include <functional>
#include <string>

#include "core/Button.h"
#include "core/PlayData.h"
#include "platform/DisplayObject.h"
#include "platform/Native.h"
#include "platform/Transitions.h"

class ShareControl {
public:
    static constexpr const char* LABEL = "SHARE";
    static constexpr const char* COPIED_NOTE = "COPIED - PASTE TO SEND";
    static constexpr const char* FAILED_NOTE = "SHARING IS NOT AVAILABLE";
    static constexpr double NOTE_MS = 3000;

    // Left edge and centre line in the panel's coordinates. `mayAct` is
    // asked before a press acts (false once the overlay is being left).
    ShareControl(plat::Group& panel, double left, double y, PlayData game, std::function<bool()> mayAct);
    ~ShareControl();
    ShareControl(const ShareControl&) = delete;
    ShareControl& operator=(const ShareControl&) = delete;

    void press();
    // The address that shared links point at: the page the game runs in, or
    // the published browser version.
    static std::string linkBase();

    plat::Ref<Button> button() const { return button_; }
    plat::Ref<plat::Text> label() const { return label_; }
    const std::string& sharedText() const { return text_; }
    const std::string& sharedLink() const { return link_; }

private:
    void showNote(const char* note);
    void setLabel(const char* text);

    PlayData game_;
    std::function<bool()> mayAct_;
    plat::Ref<Button> button_;
    plat::Ref<plat::Text> label_;
    std::string text_, link_;
    plat::TimerId noteTimer_ = 0;
};
