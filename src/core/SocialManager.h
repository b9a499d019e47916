#pragma once
// SOC: shares a picture of a result. Keeps the texts a shared picture goes
// out with and hands the picture to the platform's share sheet, or to an
// e-mail composer where no share sheet is available.
#include <memory>
#include <string>

#include "platform/Native.h"

namespace plat {
class Files;
}  // namespace plat

class SocialManager {
public:
    // Shares through the given services (tests); either may be nullptr, and
    // then nothing is handed on.
    SocialManager(plat::Native* native, plat::Files* files);
    // Shares through the running engine's services.
    SocialManager();

    // Both texts must be non-empty: otherwise std::invalid_argument with
    // "You must provide a subject." / "You must provide a body.", and
    // nothing is stored.
    void initEmail(const std::string& subject, const std::string& body);
    // The same for "You must provide a message." / "You must provide a url.".
    void initSocial(const std::string& message, const std::string& url);

    // The image, a file name in the temporary directory, through the share
    // sheet; by e-mail when the sheet is not available or the social texts
    // were never set.
    void postPhotoSocial(const std::string& file);
    // The image as a JPEG attachment of a new e-mail with the e-mail texts.
    void postPhotoEmail(const std::string& file);

    // A short result and its link, through the share sheet where there is
    // one, else onto the clipboard; how it went out.
    plat::ShareOutcome shareText(const std::string& text, const std::string& url);

    bool emailInited = false;
    std::string emailSubject, emailBody;
    bool socialInited = false;
    std::string socialMessage, socialUrl;

private:
    plat::Native* native() const;
    std::string tempPath(const std::string& file) const;

    plat::Native* native_ = nullptr;
    plat::Files* files_ = nullptr;
    bool useEngine_ = false;
};

extern std::unique_ptr<SocialManager> SOC;
