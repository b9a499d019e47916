#include "platform/services/DesktopNative.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>

namespace plat {

DesktopNative::DesktopNative(Display& display, ErrorGuard& guard, bool headless)
    : layer_(display), guard_(guard), headless_(headless) {}

void DesktopNative::showAlert(AlertRequest alert) {
    // One alert at a time; later ones wait their turn.
    queue_.push_back(std::move(alert));
    if (!current_) showNext();
}

void DesktopNative::showNext() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    if (current_->buttons.empty()) current_->buttons.push_back("OK");
    layer_.show(current_->title, current_->message, current_->buttons, [this](int index) { finish(index); });
}

bool DesktopNative::answerAlert(int index) {
    if (!current_ || index < 1 || index > static_cast<int>(current_->buttons.size())) return false;
    finish(index);
    return true;
}

void DesktopNative::cancelAlert() {
    if (current_) finish(0);
}

void DesktopNative::finish(int index) {
    if (!current_) return;
    auto done = std::move(current_->onComplete);
    current_.reset();
    layer_.close();
    if (done) guard_.run("alert", [&] { done(index); });
    if (!current_) showNext();
}

bool DesktopNative::openURL(const std::string& url) {
    if (url.empty()) return false;
    if (headless_) {
        std::fprintf(stderr, "[native] openURL %s\n", url.c_str());
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        std::fprintf(stderr, "[native] cannot open %s: %s\n", url.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

std::string DesktopNative::urlEncode(const std::string& s) { return encode(s, ""); }

std::string DesktopNative::encode(const std::string& s, const char* alsoPlain) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : s) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                     c == '_' || c == '.' || c == '~' || (c && std::strchr(alsoPlain, c));
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string DesktopNative::mailtoLink(const std::string& to, const std::string& subject, const std::string& body) {
    std::string link = "mailto:" + encode(to, "@");
    link += "?subject=" + urlEncode(subject);
    link += "&body=" + urlEncode(body);
    return link;
}

bool DesktopNative::composeEmail(const std::string& to, const std::string& subject, const std::string& body,
                                 const std::string& attachment) {
    if (!attachment.empty()) {
        std::fprintf(stderr, "[native] e-mail attachments are not available here; %s left out\n", attachment.c_str());
    }
    return openURL(mailtoLink(to, subject, body));
}

bool DesktopNative::showShareSheet(const std::string& message, const std::string& url, const std::string&) {
    std::fprintf(stderr, "[native] share sheet not available: \"%s\" %s\n", message.c_str(), url.c_str());
    return false;
}

void DesktopNative::showStorePage(const std::string& appId) {
    std::fprintf(stderr, "[native] store page for %s (not available here)\n", appId.c_str());
}

void DesktopNative::requestReview() { std::fprintf(stderr, "[native] review request (not available here)\n"); }

}  // namespace plat
