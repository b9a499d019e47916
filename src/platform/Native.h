#pragma once
// The phone's native services, as far as a desktop build can offer them:
// alerts (drawn by the engine as a modal layer), links, e-mail, sharing and
// the store pages.
#include <functional>
#include <string>
#include <vector>

#include "platform/NineSlice.h"
#include "platform/Types.h"

namespace plat {

struct AlertRequest {
    std::string title;
    std::string message;
    std::vector<std::string> buttons;
    // Called with the 1-based index of the chosen button, or 0 when the
    // alert was cancelled.
    std::function<void(int index)> onComplete;
};

// How alerts are drawn: the panel and the buttons as nine-slice pictures,
// the font and the colours of the texts. A picture that is empty or cannot be loaded
// leaves a plain box.
struct AlertLook {
    NineSlice panel;
    NineSlice button;
    std::string font;  // empty: the engine's default
    Color title{0.1f, 0.1f, 0.12f, 1};
    Color message{0.25f, 0.25f, 0.3f, 1};
    Color label{1, 1, 1, 1};
};

// A file to attach to an e-mail, with its MIME type ("image/jpeg").
struct EmailAttachment {
    std::string path;
    std::string mimeType;
    bool empty() const { return path.empty(); }
};

// How a shared text went out: through the system's share sheet, onto the
// clipboard (the player pastes it), or not at all.
enum class ShareOutcome { Sheet, Clipboard, Failed };

class Native {
public:
    virtual ~Native() = default;
    // Shows a modal alert above everything. It never blocks the frame loop.
    virtual void showAlert(AlertRequest alert) = 0;
    virtual bool alertShowing() const = 0;
    // The look of the alerts shown from now on, asked for as each one opens
    // (so it can follow a setting that changes). Without one: plain boxes.
    virtual void setAlertLook(std::function<AlertLook()> /*look*/) {}
    // Answers the alert on screen as if that button were pressed (tests, scripts).
    virtual bool answerAlert(int index) = 0;
    virtual void cancelAlert() = 0;

    virtual bool openURL(const std::string& url) = 0;
    // Opens the e-mail composer; an empty `to` leaves the recipient to the player.
    virtual bool composeEmail(const std::string& to, const std::string& subject, const std::string& body,
                              const EmailAttachment& attachment = {}) = 0;
    // Whether the share sheet can post to the named service ("share": any
    // the player picks). Desktop: never.
    virtual bool canShowShareSheet(const std::string& service) const = 0;
    virtual bool showShareSheet(const std::string& service, const std::string& message, const std::string& url,
                                const std::string& image) = 0;
    // A short text and a link, through the share sheet where there is one,
    // else onto the clipboard.
    virtual ShareOutcome shareText(const std::string& /*text*/, const std::string& /*url*/) {
        return ShareOutcome::Failed;
    }
    // The store's page for a package, in the first of `supportedStores`
    // ("google", "amazon", ...) that the device has.
    virtual void showStorePage(const std::string& appId, const std::vector<std::string>& supportedStores) = 0;
    virtual void requestReview() = 0;

    // System bars and touch. A desktop window has no status bar, no system
    // bars to keep hidden and one pointer, so these do nothing there.
    virtual void setStatusBarHidden(bool /*hidden*/) {}
    // The immersive full-screen mode: the system bars stay hidden until the
    // player swipes them in, and hide again afterwards.
    virtual void requestImmersiveSticky() {}
    virtual void setMultiTouch(bool /*enabled*/) {}
};

}  // namespace plat
