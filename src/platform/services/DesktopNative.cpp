/*
 * Carries out the game's requests for alerts, links, mails and sharing. Alerts form a queue:
 * current_ holds the one on screen, and a button press, answerAlert and cancelAlert all end in
 * finish, which reports the answer and brings up the next. Links and mails end in SDL_OpenURL, a
 * mail with an attachment by way of a draft file written first. With headless_ set, links and
 * drafts are logged to stderr and not opened.
 */
#include "platform/services/DesktopNative.h"

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/services/MailDraft.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/WebJs.h"
#endif

namespace plat {
namespace fs = std::filesystem;

namespace {

// A picture for a mail, not a whole disk: well above any capture the game makes.
constexpr std::uintmax_t kMaxAttachmentBytes = 25u << 20;

// Local time to the second, in an order that sorts by age. Two calls within one second give the
// same text, which is why writeDraft may add a number.
std::string localStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm tm{};
    localtime_r(&now, &tm);
    char text[32];
    std::strftime(text, sizeof text, "%Y%m%d_%H%M%S", &tm);
    return text;
}

// The attachment's bytes; false (with the reason) for anything but a
// regular file of a sensible size.
bool readAttachment(const std::string& path, std::string& bytes, std::string& why) {
    std::error_code ec;
    const auto status = fs::status(path, ec);
    // Checked before the size and the reading, since a directory or a pipe has no useful size and
    // opening a pipe could block.
    if (ec || !fs::is_regular_file(status)) {
        why = ec ? ec.message() : "not a regular file";
        return false;
    }
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxAttachmentBytes) {
        why = ec ? ec.message() : "larger than " + std::to_string(kMaxAttachmentBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), {});
    // A file that could not be opened leaves the stream neither good nor at its end. An empty file
    // passes, with no bytes.
    if (!in.good() && !in.eof()) {
        why = "cannot be read";
        return false;
    }
    return true;
}

}  // namespace

DesktopNative::DesktopNative(Display& display, ErrorGuard& guard, bool headless, std::string draftsDir)
    : layer_(display), guard_(guard), headless_(headless), draftsDir_(std::move(draftsDir)) {}

void DesktopNative::showAlert(AlertRequest alert) {
    // One alert at a time; later ones wait their turn.
    queue_.push_back(std::move(alert));
    // Also reached from inside an alert's own callback, when current_ is already empty; an alert
    // that was waiting earlier still comes first.
    if (!current_) showNext();
}

void DesktopNative::showNext() {
    if (queue_.empty()) return;
    current_ = std::move(queue_.front());
    queue_.pop_front();
    // An alert without buttons could not be pressed away. The added one also makes index 1 valid
    // for answerAlert.
    if (current_->buttons.empty()) current_->buttons.push_back("OK");
    // The look is asked for as each alert comes up, not when it was queued.
    layer_.show(current_->title, current_->message, current_->buttons, [this](int index) { finish(index); },
                look_ ? look_() : AlertLook{});
}

bool DesktopNative::answerAlert(int index) {
    // With two buttons only 1 and 2 are accepted; 0 is what cancelAlert reports.
    if (!current_ || index < 1 || index > static_cast<int>(current_->buttons.size())) return false;
    finish(index);
    return true;
}

void DesktopNative::cancelAlert() {
    // Ends only the alert on screen; the next one waiting then comes up.
    if (current_) finish(0);
}

void DesktopNative::finish(int index) {
    if (!current_) return;
    // Taken out before the reset destroys it. Clearing current_ and closing the layer before the
    // callback lets the callback show an alert of its own.
    auto done = std::move(current_->onComplete);
    current_.reset();
    layer_.close();
    if (done) guard_.run("alert", [&] { done(index); });
    // The callback may already have brought up another alert through showAlert, and that one must
    // not be replaced.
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

// Works on bytes, not characters, so a UTF-8 "é" becomes %C3%A9 and a space %20. Characters in
// alsoPlain stay as they are.
std::string DesktopNative::encode(const std::string& s, const char* alsoPlain) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    // Unsigned, since a negative char would index hex out of range.
    for (unsigned char c : s) {
        // strchr also finds the terminating zero, so without the test of c a zero byte would pass
        // as plain instead of becoming %00.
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
    // Encoding keeps the fields apart: the subject "A & B" becomes A%20%26%20B, where a bare &
    // would start a new field.
    link += "?subject=" + urlEncode(subject);
    link += "&body=" + urlEncode(body);
    return link;
}

// A mailto: link cannot carry a file, so a mail with an attachment becomes a
// draft message file with the file inside, opened by the system's mail
// program (headless runs only write it and say where).
bool DesktopNative::composeEmail(const std::string& to, const std::string& subject, const std::string& body,
                                 const EmailAttachment& attachment) {
    if (attachment.empty()) return openURL(mailtoLink(to, subject, body));
    const std::string draft = writeDraft(to, subject, body, attachment);
    // writeDraft has already logged the reason.
    if (draft.empty()) return false;
    std::fprintf(stderr, "[native] e-mail draft with %s written to %s\n",
                 fs::path(attachment.path).filename().c_str(), draft.c_str());
    if (headless_) return true;
    if (SDL_OpenURL(("file://" + draft).c_str()) != 0) {
        std::fprintf(stderr, "[native] cannot open %s: %s\n", draft.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

std::string DesktopNative::writeDraft(const std::string& to, const std::string& subject, const std::string& body,
                                      const EmailAttachment& attachment) {
    MailDraft d{to, subject, body, fs::path(attachment.path).filename().string(), attachment.mimeType, {}};
    std::string why;
    // Read before any file is created, so an unusable attachment leaves no draft behind.
    if (!readAttachment(attachment.path, d.attachmentBytes, why)) {
        std::fprintf(stderr, "[native] cannot attach %s: %s\n", attachment.path.c_str(), why.c_str());
        return {};
    }
    std::error_code ec;
    // An error here is not reported by itself; the opens below then fail and lead to the message
    // at the end.
    fs::create_directories(draftsDir_, ec);
    // A new file each time: an earlier draft is never written over.
    const std::string stem = (fs::path(draftsDir_) / ("mail-" + localStamp())).string();
    // Tries the plain stem first, then the endings -1 to -99, and gives up after that.
    for (int n = 0; n < 100; ++n) {
        std::string path = stem;
        if (n > 0) path.append("-").append(std::to_string(n));
        path.append(".eml");
        std::FILE* f = std::fopen(path.c_str(), "wbx");  // exclusive: fails when it exists
        if (!f) continue;
        const std::string text = formatMailDraft(d);
        const bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
        // fclose writes out what is still buffered, so its result counts as much as that of
        // fwrite. It stands first so that the file is closed after a short write too.
        if (std::fclose(f) == 0 && ok) return path;
        // A half-written draft is removed, and no other name is tried.
        std::remove(path.c_str());
        break;
    }
    std::fprintf(stderr, "[native] cannot write an e-mail draft under %s\n", draftsDir_.c_str());
    return {};
}

bool DesktopNative::showShareSheet(const std::string& service, const std::string& message, const std::string& url,
                                   const std::string&) {
    std::fprintf(stderr, "[native] share sheet for %s not available: \"%s\" %s\n", service.c_str(), message.c_str(),
                 url.c_str());
    return false;
}

ShareOutcome DesktopNative::shareText(const std::string& text, const std::string& url) {
    const std::string both = url.empty() ? text : text + "\n" + url;
#ifdef __EMSCRIPTEN__
    // 0 means failure and 1 the share sheet; otherwise the text counts as copied, and clipboard_
    // follows for 2.
    const int how = js_share_text(text.c_str(), url.c_str());
    if (how == 0) return ShareOutcome::Failed;
    if (how == 2) clipboard_ = both;
    return how == 1 ? ShareOutcome::Sheet : ShareOutcome::Clipboard;
#else
    if (!headless_ && SDL_SetClipboardText(both.c_str()) != 0) {
        std::fprintf(stderr, "[native] the clipboard cannot be written: %s\n", SDL_GetError());
        return ShareOutcome::Failed;
    }
    // Reached only once the system clipboard has taken the text, or in headless runs, so after a
    // failure clipboardText() still gives the earlier share.
    clipboard_ = both;
    if (headless_) std::fprintf(stderr, "[native] clipboard: %s\n", both.c_str());
    return ShareOutcome::Clipboard;
#endif
}

void DesktopNative::showStorePage(const std::string& appId, const std::vector<std::string>& supportedStores) {
    std::string stores;
    // A comma goes before each name but the first: "a" and "b" give "a,b".
    for (const std::string& s : supportedStores) stores += (stores.empty() ? "" : ",") + s;
    std::fprintf(stderr, "[native] store page for %s in %s (not available here)\n", appId.c_str(),
                 stores.empty() ? "no store" : stores.c_str());
}

void DesktopNative::requestReview() { std::fprintf(stderr, "[native] review request (not available here)\n"); }

}  // namespace plat
