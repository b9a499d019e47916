/*
 * Stands in for the platform's native services: calls that would open a page, a mail or a sheet
 * are appended to public lists, and fixed answers go back to the caller. Tests read those lists
 * afterwards and set shareSheetAvailable beforehand to choose whether sharing looks possible.
 * Nothing is cleared between calls, so a test that reuses the object empties a list itself.
 */
#pragma once
// Native services that only record what they were asked to do.
#include <string>
#include <vector>

#include "platform/Native.h"

class RecordingNative : public plat::Native {
public:
    struct Email {
        std::string to, subject, body, attachment, attachmentType;
    };
    struct Share {
        std::string service, message, url, image;
    };
    struct StorePage {
        std::string appId;
        std::vector<std::string> stores;
    };

    void showAlert(plat::AlertRequest alert) override { alerts.push_back(std::move(alert)); }
    // One recorded alert keeps this true until a test clears the list, as neither answering nor
    // cancelling takes it off.
    bool alertShowing() const override { return !alerts.empty(); }
    bool answerAlert(int) override { return false; }
    void cancelAlert() override {}
    bool openURL(const std::string& url) override {
        urls.push_back(url);
        return true;
    }
    bool composeEmail(const std::string& to, const std::string& subject, const std::string& body,
                      const plat::EmailAttachment& attachment) override {
        emails.push_back({to, subject, body, attachment.path, attachment.mimeType});
        return true;
    }
    bool canShowShareSheet(const std::string& service) const override {
        shareChecks.push_back(service);
        return shareSheetAvailable;
    }
    bool showShareSheet(const std::string& service, const std::string& message, const std::string& url,
                        const std::string& image) override {
        shares.push_back({service, message, url, image});
        return true;
    }
    void showStorePage(const std::string& appId, const std::vector<std::string>& stores) override {
        storePages.push_back({appId, stores});
    }
    void requestReview() override { ++reviewRequests; }

    bool shareSheetAvailable = false;
    std::vector<plat::AlertRequest> alerts;
    std::vector<std::string> urls;
    // Mutable because the const query canShowShareSheet appends to it.
    mutable std::vector<std::string> shareChecks;
    std::vector<StorePage> storePages;
    std::vector<Email> emails;
    std::vector<Share> shares;
    int reviewRequests = 0;
};
