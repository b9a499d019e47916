#pragma once
// Reports every error that escapes the game to the studio's error collector:
// one HTTPS GET with the error, its stack trace and the facts about the build
// and the device. A message is reported once until a different one comes; in
// the development environment the report is only written to the console.
#include <functional>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "config.h"
#include "platform/Device.h"
#include "platform/Events.h"
#include "platform/Http.h"

struct ErrorReportSettings {
    std::string endpoint = config::kErrorCollectorEndpoint;
    std::string engineCode = config::kErrorEngineCode;
    // The application's version as the platform reports it.
    std::string appVersion = config::kBuildVersionCode;
    // The package name as the platform reports it; empty: VER's appID.
    std::string packageName;
    double timeoutSeconds = config::kErrorReportTimeoutSeconds;
    // Whether the player allows reports to leave the device; empty: the
    // consent that the ad service (ADM) has settled: given or not required
    // (a consent that is required and missing, or not settled yet, is no).
    std::function<bool()> consentGiven;
    // Reports turned off (--no-error-reports, or the option sendErrorReports
    // in settings.bin set to false).
    bool turnedOff = false;
};

class ErrorReporting {
public:
    using Query = std::vector<std::pair<const char*, std::string>>;

    // Installs the handler for escaped errors on `events`; reports go out
    // through `http`. Console lines go to `out`, the pass-on of each reported
    // error (what the platform writes for an error nobody handled) to `err`.
    ErrorReporting(plat::Events& events, plat::Http& http, plat::DeviceInfo device,
                   ErrorReportSettings settings = {}, std::ostream& out = std::cout,
                   std::ostream& err = std::cerr);
    // Takes the handler away again. Must go before the engine does.
    ~ErrorReporting();
    ErrorReporting(const ErrorReporting&) = delete;
    ErrorReporting& operator=(const ErrorReporting&) = delete;

    // The store the build targets, made known by the review prompt when it
    // is loaded; reports say "N/A" until then.
    void setMarket(std::string market) { market_ = std::move(market); }
    // Where the reports go from now on.
    void setHttp(plat::Http& http) { http_ = &http; }
    void setConsentCheck(std::function<bool()> consentGiven) { settings_.consentGiven = std::move(consentGiven); }

    // The handler as the platform calls it.
    void onError(const plat::ErrorEvent& error);

    // The keys and values of the report, in order, not yet encoded.
    Query queryFor(const std::string& message, const std::string& stackTrace) const;
    // endpoint ? key=value & ... with every value encoded.
    std::string urlFor(const std::string& message, const std::string& stackTrace) const;
    const std::optional<std::string>& lastReportedMessage() const { return lastReported_; }

    // A message that begins with a source path keeps only the file name on.
    static std::string shortenMessage(std::string_view message);
    // Line feeds as CR LF, backslashes as "-", every byte but letters,
    // digits, spaces and "." as %XX, then spaces as "+".
    static std::string encode(std::string_view value);

private:
    struct Console {
        std::ostream* out;
    };

    void send(const std::string& url);
    bool consentGiven() const;
    std::string packageName() const;

    plat::Events& events_;
    plat::Http* http_;
    plat::DeviceInfo device_;
    ErrorReportSettings settings_;
    std::ostream& err_;
    // Shared with the requests in flight, which may finish after we are gone.
    std::shared_ptr<Console> console_;
    std::string market_ = "N/A";
    std::optional<std::string> lastReported_;
};

// The loaded module; `class ErrorReporting` names the type.
extern std::unique_ptr<class ErrorReporting> ErrorReporting;
