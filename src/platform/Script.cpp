/*
 * Turns the text of an input script into a list of commands and plays that list into the engine
 * frame by frame. load reads a file and hands its text to parse, which checks the words and
 * arguments of each command before anything runs, so a bad line near the end stops the script from
 * starting at all. feed then continues from next_ each time it is called, and run turns one
 * command into touches, keys, system events, alert answers or a screenshot. Failures while running
 * go to error_, which ends the script.
 */
#include "platform/Script.h"

#include <charconv>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <locale>
#include <fstream>
#include <sstream>

#include "platform/Engine.h"
#include "platform/sdl/KeyNames.h"

namespace plat {
namespace {

// A day of frames: a longer wait is a typing slip, not a plan.
constexpr long long kMaxWaitFrames = 24LL * 60 * 60 * 30;

// Splitting on whitespace also drops the carriage return of a Windows line ending, which load
// leaves in because it reads in binary mode. A file name with a space becomes two words and is
// refused by the argument count.
std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> out;
    for (std::string w; in >> w;) out.push_back(w);
    return out;
}

// Parsed in the classic locale and to the last character, so "1e2x" or
// "0x10" is refused (not every standard library has from_chars for double).
bool toNumber(const std::string& s, double& out) {
    // The stream would accept a leading plus sign and skip leading space, so both are refused
    // before it sees them.
    if (s.empty() || s[0] == '+' || std::isspace(static_cast<unsigned char>(s[0]))) return false;
    std::istringstream in(s);
    in.imbue(std::locale::classic());
    in >> out;
    // The stream state must be tested before peek: reading a number that ends the string already
    // sets the end flag, and peek then marks the stream as failed.
    return in && in.peek() == std::char_traits<char>::eof() && std::isfinite(out);
}

// A word of the script as an error quotes it: at most 120 characters.
std::string quote(const std::string& s) {
    constexpr std::size_t kMax = 120;
    // Longer words keep 117 characters, which leaves room for the three dots within the limit.
    return "'" + (s.size() <= kMax ? s : s.substr(0, kMax - 3) + "...") + "'";
}

// Accepts whole decimal numbers only: "12" gives 12, while "12x" stops before the end, "+5" does
// not parse and a value too big for long long reports a range error.
bool toCount(const std::string& s, long long& out) {
    const char* end = s.data() + s.size();
    auto [p, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && p == end && out >= 0;
}

// Fills c from the arguments of a command; returns an error text or "".
std::string parseArgs(const std::vector<std::string>& w, Script::Command& c) {
    const std::string& name = w[0];
    const std::size_t args = w.size() - 1;
    // Returns an empty string when the count fits, so callers can pass the result straight on as
    // their own.
    auto expect = [&](std::size_t n, const char* usage) -> std::string {
        return args == n ? "" : quote(name) + " expects " + usage;
    };
    switch (c.op) {
        case Script::Op::Press:
        case Script::Op::Move:
        case Script::Op::Release:
        case Script::Op::Tap: {
            if (auto e = expect(2, "X Y"); !e.empty()) return e;
            if (!toNumber(w[1], c.x) || !toNumber(w[2], c.y)) return quote(name) + " needs two numbers, got " + quote(w[1] + " " + w[2]);
            return "";
        }
        case Script::Op::Key:
            if (auto e = expect(1, "a key name"); !e.empty()) return e;
            // Checked while parsing, so a misspelt key is reported with its line before the script
            // starts.
            return isKeyName(w[1]) ? "" : "unknown key name " + quote(w[1]);
        case Script::Op::Screenshot:
            return expect(1, "a file name");
        case Script::Op::Wait:
        case Script::Op::Answer: {
            if (auto e = expect(1, c.op == Script::Op::Wait ? "a number of frames" : "a button number"); !e.empty()) return e;
            if (!toCount(w[1], c.count)) return quote(name) + " needs a whole number of 0 or more, got " + quote(w[1]);
            // The limit works out at 2592000 frames, so "wait 2592000" passes and "wait 2592001"
            // is refused. An answer has no such limit here.
            if (c.op == Script::Op::Wait && c.count > kMaxWaitFrames)
                return "'wait' takes at most " + std::to_string(kMaxWaitFrames) + " frames (a day), got " + quote(w[1]);
            return "";
        }
        case Script::Op::Suspend:
        case Script::Op::Resume:
        case Script::Op::Quit:
            return expect(0, "no arguments");
    }
    return "";
}

// Names match exactly, capitals included, so "Tap" is an unknown command.
std::optional<Script::Op> opNamed(const std::string& name) {
    static const std::pair<const char*, Script::Op> ops[] = {
        {"press", Script::Op::Press}, {"move", Script::Op::Move},     {"release", Script::Op::Release},
        {"tap", Script::Op::Tap},     {"key", Script::Op::Key},       {"wait", Script::Op::Wait},
        {"screenshot", Script::Op::Screenshot}, {"answer", Script::Op::Answer}, {"suspend", Script::Op::Suspend},
        {"resume", Script::Op::Resume}, {"quit", Script::Op::Quit},
    };
    for (const auto& [n, op] : ops) {
        if (name == n) return op;
    }
    return std::nullopt;
}

}  // namespace

// Stops at the first bad line and returns no partial script. On success error is left untouched,
// so callers must judge by the returned optional. A text without commands gives a valid script
// that is finished at once.
std::optional<Script> Script::parse(const std::string& text, const std::string& sourceName, std::string& error) {
    Script script;
    script.source_ = sourceName;
    std::istringstream in(text);
    std::string line;
    for (int number = 1; std::getline(in, line); ++number) {
        auto w = words(line);
        // The emptiness test must come first, since w[0] exists only after it. Skipped lines still
        // count, so reported numbers match the text.
        if (w.empty() || w[0][0] == '#') continue;
        auto op = opNamed(w[0]);
        if (!op) {
            error = sourceName + ":" + std::to_string(number) + ": unknown command " + quote(w[0]);
            return std::nullopt;
        }
        Command c;
        c.op = *op;
        c.line = number;
        if (auto e = parseArgs(w, c); !e.empty()) {
            error = sourceName + ":" + std::to_string(number) + ": " + e;
            return std::nullopt;
        }
        // parseArgs checks these words but stores only numbers, so the text is copied here.
        if (w.size() > 1 && (c.op == Op::Key || c.op == Op::Screenshot)) c.text = w[1];
        script.commands_.push_back(std::move(c));
    }
    return script;
}

std::optional<Script> Script::load(const std::string& path, std::string& error) {
    // A folder reads as empty and a pipe may never end: only plain files.
    std::error_code ec;
    // A path that does not exist passes this test and is reported by the failed open below.
    if (std::filesystem::exists(path, ec) && !std::filesystem::is_regular_file(path, ec)) {
        error = "cannot read script " + path + ": not a regular file";
        return std::nullopt;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return std::nullopt;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), path, error);
}

// Runs commands until a wait of at least one frame, a failure or the end of the list, so several
// commands can share a frame. "wait 0" does not end the frame.
void Script::feed(Engine& engine) {
    if (waitLeft_ > 0) {
        --waitLeft_;
        return;
    }
    while (next_ < commands_.size() && error_.empty()) {
        const Command& c = commands_[next_++];
        if (!run(c, engine)) {
            // Moving to the end makes finished() true after a failure too, so a caller has to look
            // at error() to tell the two apart.
            next_ = commands_.size();
            break;
        }
        if (c.op == Op::Wait && c.count > 0) {
            // With "wait 3" this call leaves 2, the next two calls count down to 0, and the fourth
            // call runs the following command.
            waitLeft_ = static_cast<std::uint64_t>(c.count) - 1;  // this frame is the first
            return;
        }
    }
}

// The screen as last drawn, one pixel per content unit (480 wide).
bool Script::saveScreenshot(Engine& engine, const std::string& file) {
    Display& display = engine.display();
    if (engine.frameCount() <= 1) display.render();  // nothing drawn yet
    auto shot = display.captureScreen(display.systemLayer());
    if (!shot) return false;
    bool ok = display.save(*shot, file);
    // The capture is removed whether or not the file was written.
    shot->removeSelf();
    return ok;
}

std::string Script::where(const Command& c) const { return source_ + ":" + std::to_string(c.line) + ": "; }

// Returns false only after setting error_, which feed takes as the end of the script.
bool Script::run(const Command& c, Engine& engine) {
    Events& ev = engine.events();
    // Remembers where the finger was last, so that setSuspended can cancel a touch at that place.
    if (c.op == Op::Press || c.op == Op::Move || c.op == Op::Release || c.op == Op::Tap) {
        lastX_ = c.x;
        lastY_ = c.y;
    }
    switch (c.op) {
        case Op::Press:
            ev.injectTouch(TouchPhase::Began, c.x, c.y);
            touchDown_ = true;
            break;
        case Op::Move: ev.injectTouch(TouchPhase::Moved, c.x, c.y); break;
        case Op::Release:
            ev.injectTouch(TouchPhase::Ended, c.x, c.y);
            touchDown_ = false;
            break;
        case Op::Tap:
            ev.injectTouch(TouchPhase::Began, c.x, c.y);
            // Both phases go in during the same frame, and the finger counts as up afterwards.
            ev.injectTouch(TouchPhase::Ended, c.x, c.y);
            touchDown_ = false;
            break;
        case Op::Key:
            ev.injectKey(c.text, KeyPhase::Down);
            ev.injectKey(c.text, KeyPhase::Up);
            break;
        case Op::Wait: break;
        case Op::Screenshot:
            if (!saveScreenshot(engine, c.text)) {
                error_ = where(c) + "cannot save the screen to " + c.text;
                return false;
            }
            break;
        case Op::Answer: {
            Native& native = engine.native();
            // Checked first so that a missing alert and a wrong button number get different
            // messages.
            if (!native.alertShowing()) {
                error_ = where(c) + "no alert is open";
                return false;
            }
            if (c.count == 0) {
                native.cancelAlert();
            } else if (!native.answerAlert(static_cast<int>(c.count))) {
                error_ = where(c) + "the alert has no button " + std::to_string(c.count);
                return false;
            }
            break;
        }
        case Op::Suspend:
        case Op::Resume: setSuspended(c.op == Op::Suspend, engine); break;
        case Op::Quit: engine.requestQuit(); break;
    }
    return true;
}

// Repeating the current state does nothing, so a "resume" without an earlier "suspend" sends no
// event.
void Script::setSuspended(bool suspended, Engine& engine) {
    if (suspended == suspended_) return;
    suspended_ = suspended;
    Events& ev = engine.events();
    // The cancel goes out before the suspend event, and clearing touchDown_ keeps a later suspend
    // from cancelling the same touch again.
    if (suspended && touchDown_) {
        touchDown_ = false;
        ev.injectTouch(TouchPhase::Cancelled, lastX_, lastY_);
    }
    ev.injectSystem(suspended ? SystemEvent::ApplicationSuspend : SystemEvent::ApplicationResume);
}

}  // namespace plat
