/*
 * Shares an end-of-game picture or a text through the platform's native services. A picture goes
 * to the share sheet if initSocial has run and the sheet is available, otherwise to the email
 * composer, which needs initEmail first. Sharing a text needs neither call.
 */
#include "core/SocialManager.h"

#include <stdexcept>

#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<SocialManager> SOC;

namespace {

// Messages are dropped while UTL does not exist.
void trace(const std::string& message) {
    if (UTL) UTL->trace("SOC", message);
}

// The share sheet's service that lets the player pick where to post.
constexpr const char* kShareService = "share";
// What the end-of-game capture is.
constexpr const char* kPhotoType = "image/jpeg";

void require(const std::string& text, const char* refusal) {
    if (text.empty()) throw std::invalid_argument(refusal);
}

}  // namespace

SocialManager::SocialManager(plat::Native* native, plat::Files* files) : native_(native), files_(files) {}

// The engine is looked up on use, so the service never outlives what it calls.
SocialManager::SocialManager() : useEngine_(true) {}

// Null when the engine is absent or a null pointer was passed in, so callers test the result
// before use.
plat::Native* SocialManager::native() const {
    if (!useEngine_) return native_;
    plat::Engine* e = plat::engine();
    return e ? &e->native() : nullptr;
}

std::string SocialManager::tempPath(const std::string& file) const {
    plat::Files* files = files_;
    if (useEngine_) {
        plat::Engine* e = plat::engine();
        files = e ? &e->files() : nullptr;
    }
    // Without a file service the name is passed on as it came, with no directory.
    return files ? files->path(file, plat::BaseDir::Temporary) : file;
}

void SocialManager::initEmail(const std::string& subject, const std::string& body) {
    // Both checks come before the first assignment, so a refused call throws and leaves the
    // earlier subject, body and flag as they were.
    require(subject, "You must provide a subject.");
    require(body, "You must provide a body.");
    emailSubject = subject;
    emailBody = body;
    emailInited = true;
}

void SocialManager::initSocial(const std::string& message, const std::string& url) {
    require(message, "You must provide a message.");
    require(url, "You must provide a url.");
    socialMessage = message;
    socialUrl = url;
    socialInited = true;
}

void SocialManager::postPhotoSocial(const std::string& file) {
    trace("postPhotoSocial(" + file + ")");
    if (!socialInited) {
        trace("postPhotoSocial error - not initialized");
        // Missing social texts do not end the attempt: the email route has its own texts and its
        // own flag.
        postPhotoEmail(file);
        return;
    }
    plat::Native* n = native();
    if (n && n->canShowShareSheet(kShareService)) {
        n->showShareSheet(kShareService, socialMessage, socialUrl, tempPath(file));
        return;
    }
    trace("social not available");
    postPhotoEmail(file);
}

void SocialManager::postPhotoEmail(const std::string& file) {
    trace("postPhotoEmail(" + file + ")");
    if (!emailInited) {
        trace("postPhotoEmail error - not initialized");
        return;
    }
    // No recipient: the player picks one in the composer.
    if (plat::Native* n = native()) n->composeEmail("", emailSubject, emailBody, {tempPath(file), kPhotoType});
}

plat::ShareOutcome SocialManager::shareText(const std::string& text, const std::string& url) {
    trace("shareText(" + text + " " + url + ")");
    plat::Native* n = native();
    // No native service counts as a failed share, and this return leaves no outcome in the trace.
    if (!n) return plat::ShareOutcome::Failed;
    const plat::ShareOutcome how = n->shareText(text, url);
    // Any outcome other than the sheet or the clipboard is traced as not available; the caller
    // still gets the exact value.
    trace(how == plat::ShareOutcome::Sheet       ? "shared through the share sheet"
          : how == plat::ShareOutcome::Clipboard ? "copied to the clipboard"
                                                 : "sharing not available");
    return how;
}
