/*
 * Turns an error handed over by the platform into one HTTP GET whose query carries the message,
 * the stack trace and facts about the build and the device. The constructor installs onError as
 * the handler; it shortens the message, drops a repeat of the last one, builds the URL and decides
 * whether it may be sent. Sending needs a real device, reporting switched on and consent. The
 * answer arrives later in a callback that only writes the outcome to the console stream. Sent or
 * not, an error that is not a repeat is also written to the error stream.
 */
#include "core/ErrorReporting.h"

#include "core/UserData.h"

#include "VersionData.h"
#include "core/AdManager.h"

std::unique_ptr<class ErrorReporting> ErrorReporting;

namespace {

bool isAsciiAlnum(unsigned char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

std::string orDefault(const std::string& value, const char* fallback) { return value.empty() ? fallback : value; }

// "1.2.3" is reported as "123".
std::string withoutDots(std::string text) {
    std::erase(text, '.');
    return text;
}

// Where a leading "path/to/file.cpp:12" ends: the first ":" followed by a
// digit, when no whitespace comes before it.
std::string_view::size_type leadingPathEnd(std::string_view message) {
    // Testing i + 1 against the size keeps message[i + 1] in range and is also right for an empty
    // message. "src/a.cpp:12: bad" gives 9; the colon in "C:\" is passed over because no digit
    // follows it.
    for (std::string_view::size_type i = 0; i + 1 < message.size(); ++i) {
        if (isSpace(message[i])) break;
        if (message[i] == ':' && isDigit(message[i + 1])) return i;
    }
    return std::string_view::npos;
}

}  // namespace

ErrorReporting::ErrorReporting(plat::Events& events, plat::Http& http, plat::DeviceInfo device,
                               ErrorReportSettings settings, std::ostream& out, std::ostream& err)
    : events_(events),
      http_(&http),
      device_(std::move(device)),
      settings_(std::move(settings)),
      err_(err),
      console_(std::make_shared<Console>(Console{&out})) {
    // The handler captures this, so the destructor has to clear it before the object goes.
    events_.setErrorHandler([this](const plat::ErrorEvent& e) { onError(e); });
}

ErrorReporting::~ErrorReporting() { events_.setErrorHandler(nullptr); }

void ErrorReporting::onError(const plat::ErrorEvent& error) {
    std::string message = shortenMessage(error.message);
    // Only the shortened message is compared, and only with the last one: A, B, A makes three
    // reports, while the same message with another stack trace makes none.
    if (lastReported_ == message) return;  // the same error again: said once is enough
    // Stored before the checks below, so a message held back for want of consent is not tried
    // again when it repeats at once.
    lastReported_ = message;

    const std::string url = urlFor(message, error.stackTrace);
    *console_->out << "Reporting error to URL: " << url << '\n';
    // The first condition that applies decides. The player's option counts only when USR and its
    // data exist; otherwise the settings and the consent decide.
    if (device_.isSimulator) {
        // The development environment sends nothing.
    } else if (settings_.turnedOff || (USR && USR->data && !USR->data->sendErrorReports)) {
        *console_->out << "Error reporting skipped: turned off\n";
    } else if (!consentGiven()) {
        *console_->out << "Error reporting skipped: no consent to send it\n";
    } else {
        send(url);
    }

    // Not handled here: what the platform does for an unhandled error follows.
    err_ << "Unhandled error: " << error.message << '\n' << error.stackTrace << '\n';
}

void ErrorReporting::send(const std::string& url) {
    // The callback captures this weak pointer and not the reporter. Once the reporter is
    // destroyed, lock() fails and the outcome is dropped without touching a stream.
    std::weak_ptr<Console> console = console_;
    http_->get(url, settings_.timeoutSeconds, [console](const plat::HttpResponse& response) {
        auto c = console.lock();
        if (!c) return;
        // The answer itself is not read; an error status is a failure too.
        if (response.ok && response.status < 400) {
            *c->out << "Error reporting done\n";
        } else if (response.ok) {
            *c->out << "Error reporting failed: HTTP " << response.status << '\n';
        } else {
            *c->out << "Error reporting failed: " << response.error << '\n';
        }
    });
}

bool ErrorReporting::consentGiven() const {
    // A check from the settings decides alone. Without one, a missing ADM counts as no consent,
    // and so does any status but the two named below.
    if (settings_.consentGiven) return settings_.consentGiven();
    if (!ADM) return false;
    const std::string& status = ADM->consentStatus();
    return status == "obtained" || status == "notRequired";
}

std::string ErrorReporting::packageName() const {
    if (!settings_.packageName.empty()) return settings_.packageName;
    return VER ? VER->appID : "N/A";
}

ErrorReporting::Query ErrorReporting::queryFor(const std::string& message, const std::string& stackTrace) const {
    return {
        {"m", market_},
        {"pn", packageName()},
        {"en", settings_.engineCode},
        {"v", withoutDots(settings_.appVersion)},
        {"e", message},
        {"s", stackTrace},
        {"md", orDefault(device_.model, "N/A")},
        {"pln", orDefault(device_.platformName, "N/A")},
        {"plv", orDefault(device_.platformVersion, "0")},
        {"cv", orDefault(device_.engineBuild, "0")},
        {"a", orDefault(device_.architecture, "N/A")},
    };
}

// Every value is encoded, the store, engine code and version too: they come
// from the platform or the settings and could carry "&" or "=" as well as
// any other. For the expected values (letters and digits) that changes nothing.
std::string ErrorReporting::urlFor(const std::string& message, const std::string& stackTrace) const {
    std::string url = settings_.endpoint;
    // The first pair follows "?" and the later ones "&", so the endpoint must not carry a query of
    // its own.
    char separator = '?';
    for (const auto& [key, value] : queryFor(message, stackTrace)) {
        url += separator;
        url += key;
        url += '=';
        url += encode(value);
        separator = '&';
    }
    return url;
}

std::string ErrorReporting::shortenMessage(std::string_view message) {
    const auto end = leadingPathEnd(message);
    if (end == std::string_view::npos) return std::string(message);
    const std::string_view path = message.substr(0, end);
    // The last backslash is preferred, and a slash is looked for only when there is none.
    // "src/core/a.cpp:12: bad" becomes "a.cpp:12: bad". Without a separator, or with nothing
    // between it and the colon, the message stays whole.
    auto cut = path.rfind('\\');
    if (cut == std::string_view::npos) cut = path.rfind('/');
    if (cut == std::string_view::npos || cut + 1 == end) return std::string(message);
    return std::string(message.substr(cut + 1));
}

std::string ErrorReporting::encode(std::string_view value) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // Room for %XX on every byte; a line feed takes six characters, so the string may still grow
    // beyond this.
    out.reserve(value.size() * 3);
    auto escape = [&out](unsigned char c) {
        out += '%';
        out += kHex[c >> 4];
        out += kHex[c & 0x0F];
    };
    // Read as unsigned char, because a negative value would index outside kHex in escape. The byte
    // 0xC3 gives "%C3".
    for (unsigned char c : value) {
        if (c == '\n') {
            escape('\r');
            escape('\n');
        } else if (c == '\\') {
            // Goes out as %2D, the same as a real minus, so the receiver cannot tell the two
            // apart.
            escape('-');
        } else if (c == ' ') {
            out += '+';
        } else if (isAsciiAlnum(c) || c == '.') {
            out += static_cast<char>(c);
        } else {
            escape(c);
        }
    }
    return out;
}
