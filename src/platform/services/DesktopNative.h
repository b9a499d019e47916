#pragma once
// Native services on a desktop: alerts drawn by the engine, links through
// the system's browser, e-mail as a mailto: link, or, with an attachment, as
// a draft message file in the documents directory that the system's mail
// program opens; sharing and store pages are not available and only logged.
#include <deque>
#include <optional>

#include "platform/Native.h"
#include "platform/events/ErrorGuard.h"
#include "platform/services/AlertLayer.h"

namespace plat {

class DesktopNative : public Native {
public:
    // Headless runs log links instead of opening them. Drafts with an
    // attachment are written under draftsDir.
    DesktopNative(Display& display, ErrorGuard& guard, bool headless, std::string draftsDir);

    void showAlert(AlertRequest alert) override;
    bool alertShowing() const override { return current_.has_value(); }
    void setAlertLook(std::function<AlertLook()> look) override { look_ = std::move(look); }
    bool answerAlert(int index) override;
    void cancelAlert() override;

    bool openURL(const std::string& url) override;
    bool composeEmail(const std::string& to, const std::string& subject, const std::string& body,
                      const EmailAttachment& attachment = {}) override;
    bool canShowShareSheet(const std::string& /*service*/) const override { return false; }
    bool showShareSheet(const std::string& service, const std::string& message, const std::string& url,
                        const std::string& image) override;
    // The browser's navigator.share where it has one, else its clipboard; on
    // the desktop the clipboard (headless runs keep the text in memory and
    // log it).
    ShareOutcome shareText(const std::string& text, const std::string& url) override;
    // What the last share put on the clipboard (text and link, one line each).
    const std::string& clipboardText() const { return clipboard_; }
    void showStorePage(const std::string& appId, const std::vector<std::string>& supportedStores) override;
    void requestReview() override;

    // Percent-encodes everything but the unreserved characters of a URL.
    static std::string urlEncode(const std::string& s);
    static std::string mailtoLink(const std::string& to, const std::string& subject, const std::string& body);

private:
    static std::string encode(const std::string& s, const char* alsoPlain);
    void showNext();
    // Writes the draft; its path, or empty (and a line on stderr) on failure.
    std::string writeDraft(const std::string& to, const std::string& subject, const std::string& body,
                           const EmailAttachment& attachment);
    void finish(int index);

    AlertLayer layer_;
    ErrorGuard& guard_;
    bool headless_;
    std::string draftsDir_;
    std::optional<AlertRequest> current_;
    std::deque<AlertRequest> queue_;
    std::function<AlertLook()> look_;
    std::string clipboard_;
};

}  // namespace plat
