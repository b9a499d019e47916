#pragma once
// The headless input script: one command a line.
//   press X Y | move X Y | release X Y | tap X Y   (content coordinates)
//   key NAME          key down then up
//   wait N            let N frames pass
//   screenshot FILE   save the screen as last drawn, 480 wide (.png or JPEG)
//   answer N          press button N of the open alert (0 cancels it)
//   suspend | resume  the app goes to the background and comes back
//   quit
// Blank lines and lines starting with # are ignored.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat {

class Engine;

class Script {
public:
    enum class Op { Press, Move, Release, Tap, Key, Wait, Screenshot, Answer, Suspend, Resume, Quit };
    struct Command {
        Op op = Op::Quit;
        double x = 0, y = 0;
        long long count = 0;  // wait frames, answer index
        std::string text;     // key name, file
        int line = 0;
    };

    // Parses a whole script; on a bad line returns nullopt and sets error to
    // "NAME:LINE: what is wrong".
    static std::optional<Script> parse(const std::string& text, const std::string& sourceName, std::string& error);
    static std::optional<Script> load(const std::string& path, std::string& error);

    // Runs the commands due in this frame; install with
    // engine.setInputSource. Commands after "wait N" run N frames later.
    void feed(Engine& engine);
    // True once every command has run and every wait has passed.
    bool finished() const { return next_ >= commands_.size() && waitLeft_ == 0; }
    // A command that failed while running ("NAME:LINE: ..."); the script
    // stops there.
    const std::string& error() const { return error_; }
    const std::vector<Command>& commands() const { return commands_; }

private:
    bool run(const Command& c, Engine& engine);
    void setSuspended(bool suspended, Engine& engine);
    static bool saveScreenshot(Engine& engine, const std::string& file);
    std::string where(const Command& c) const;

    std::string source_;
    std::vector<Command> commands_;
    std::size_t next_ = 0;
    std::uint64_t waitLeft_ = 0;
    std::string error_;
    // As a phone reports them: a finger down is cancelled by a suspend, and
    // each change of state is reported once.
    bool touchDown_ = false;
    bool suspended_ = false;
    double lastX_ = 0, lastY_ = 0;
};

}  // namespace plat
