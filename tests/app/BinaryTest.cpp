// Runs the real vellora binary headless with a script.
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/HourglassBoard.h"

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG file's header; {0, 0} when it is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    // A PNG starts with an 8-byte signature, then the first chunk's length and type, 4 bytes each.
    // Width therefore stands at 16 and height at 20, and 24 bytes cover both. The bytes are
    // unsigned so that values from 128 up do not turn negative in be32.
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    // Highest byte first: 00 00 01 E0 gives 256 + 224 = 480.
    auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be32(16), be32(20)};
}

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep tests that run side by side out of each other's
        // folders.
        dir_ = fs::temp_directory_path() /
               ("vellora-bin-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the binary with the arguments and the script (written to
    // script.txt unless another script file is named); returns its exit code.
    // drivers: the video and render drivers in the run's environment.
    int run(const std::string& args, const std::string& script, fs::path scriptFile = {},
            const std::string& drivers = "SDL_VIDEODRIVER=dummy") {
        if (scriptFile.empty()) {
            scriptFile = dir_ / "script.txt";
            std::ofstream(scriptFile) << script;
        }
        std::string cmd = drivers + " SDL_AUDIODRIVER=dummy '" + VELLORA_BINARY + "' " + args +
                          " --data-dir '" + (dir_ / "data").string() + "' --script '" + scriptFile.string() +
                          "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // Starts the binary in the background; its process id.
    pid_t start(const std::string& args, const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '") + VELLORA_BINARY +
                                "' " + args + " --data-dir '" + (dir_ / "data").string() + "' --script '" +
                                (dir_ / "script.txt").string() + "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        pid_t pid = 0;
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 0;
        return pid;
    }
    nlohmann::json readJson(const fs::path& file) {
        std::ifstream in(file);
        return in ? nlohmann::json::parse(in, nullptr, false) : nlohmann::json();
    }
    std::string output() {
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

}  // namespace

TEST_F(BinaryTest, HeadlessScreenshotIsContentSized) {
    // The phone's 540 x 960 pixels at a content width of 480 give 960 * 480 / 540 = 853.33, of
    // which the picture keeps 853 rows.
    struct Case {
        const char* device;
        int w, h;
    } cases[] = {{"", 480, 853}, {"--device tablet", 480, 640}};
    for (const auto& c : cases) {
        fs::path shot = dir_ / "shot.png";
        // Both cases use the same path; a picture left by the first must not pass for the
        // second's.
        fs::remove(shot);
        ASSERT_EQ(run(std::string("--headless --frames 5 ") + c.device, "wait 2\nscreenshot " + shot.string() + "\n"), 0)
            << output();
        EXPECT_EQ(pngSize(shot), std::make_pair(c.w, c.h)) << c.device;
    }
}

// The first line of a run's trace names what draws it, on each renderer a
// headless run can take; a shot taken there is the screen as drawn.
TEST_F(BinaryTest, TheFirstTraceLineNamesTheRenderer) {
    const struct {
        const char* drivers;
        const char* line;
    } cases[] = {{"SDL_VIDEODRIVER=dummy", "#KWBN# SYS renderer: software "},
                 {"SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=software", "#KWBN# SYS renderer: software "},
                 {"SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengles2", "#KWBN# SYS renderer: opengles2 "},
                 {"SDL_VIDEODRIVER=offscreen SDL_RENDER_DRIVER=opengl", "#KWBN# SYS renderer: opengl "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drivers);
        const fs::path shot = dir_ / "shot.png";
        fs::remove(shot);
        ASSERT_EQ(run("--headless --frames 3", "wait 2\nscreenshot " + shot.string() + "\n", {}, c.drivers), 0) << output();
        const std::string out = output();
        const std::size_t first = out.find("#KWBN#");
        ASSERT_NE(first, std::string::npos) << out;
        EXPECT_EQ(out.compare(first, std::strlen(c.line), c.line), 0) << out.substr(first, 80);
        EXPECT_EQ(pngSize(shot), std::make_pair(480, 853));
    }
}

TEST_F(BinaryTest, BadScriptAndBadOptionsExitNonZeroWithAReason) {
    EXPECT_EQ(run("--headless", "wait 1\nfly 3\n"), 2);
    EXPECT_NE(output().find("script.txt:2: unknown command 'fly'"), std::string::npos) << output();
    EXPECT_EQ(run("--headless --device huge", ""), 2);
    EXPECT_NE(output().find("--device expects"), std::string::npos) << output();
    // This script is well formed and fails only when the command meets a screen without an alert,
    // hence 1 and not the 2 of a refused script.
    EXPECT_EQ(run("--headless", "answer 1\n"), 1);
    EXPECT_NE(output().find("script.txt:1: no alert is open"), std::string::npos) << output();
}

// Edges that would hang, run for ever or ask for gigabytes: each is refused
// before the run with its reason, exit 2.
TEST_F(BinaryTest, ImpossibleScreensScriptsAndWaitsExitWithTwo) {
    fs::create_directories(dir_ / "folder");
    // The wait limit is a day at 30 frames a second: 86400 * 30 = 2592000. The folder case needs
    // no script text, since run() writes one only when no script file is named.
    const struct {
        std::string args, script;
        fs::path scriptFile;
        std::string reason;
    } cases[] = {
        {"--safe-area 500,500,0,0", "", {}, "--safe-area 500,500,0,0 leaves no screen inside it on a 540x960 device"},
        {"--device 16384x16384", "", {}, "--device 16384x16384 is larger than any screen"},
        {"", "", dir_ / "folder", "cannot read script " + (dir_ / "folder").string() + ": not a regular file"},
        {"", "wait 1\nwait 99999999\n", {}, "script.txt:2: 'wait' takes at most 2592000 frames (a day)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args + c.script);
        EXPECT_EQ(run("--headless " + c.args, c.script, c.scriptFile), 2);
        const std::string out = output();
        EXPECT_NE(out.find(c.reason), std::string::npos) << out;
        EXPECT_EQ(out.find("#KWBN#"), std::string::npos) << "refused before the game starts";
    }
}

TEST_F(BinaryTest, VersionAndHelp) {
    // Not through run(), which would add a data directory and a script; here each option stands
    // alone.
    std::string cmd = std::string("'") + VELLORA_BINARY + "' --version > '" + (dir_ / "out.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(output(), "Vellora 1.1.2\n");
    cmd = std::string("'") + VELLORA_BINARY + "' --help > '" + (dir_ / "out.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(output().find("--script FILE"), std::string::npos);
}

// Straight into a game on the board, played to one peg with taps where the
// pegs are drawn, up to the game-over overlay and the saved statistics.
TEST_F(BinaryTest, BoardOptionPlaysAWholeGame) {
    hourglass::PhoneBoard board;
    std::ostringstream script;
    script << "wait 20\n";
    for (const Move& m : hourglass::onePeg) script << board.play(m);
    ASSERT_EQ(board.model.getCountOfOccupiedPositions(), 1);
    // VELLORA_OVER_SHOT keeps a picture of the overlay for a look.
    const char* keep = std::getenv("VELLORA_OVER_SHOT");
    script << "wait 80\nscreenshot " << (keep ? fs::path(keep) : dir_ / "over.png").string() << "\n";
    ASSERT_EQ(run("--headless --board xhourglass10", script.str()), 0) << output();
    const std::string out = output();
    EXPECT_NE(out.find("GAM capture() end"), std::string::npos) << out;
    EXPECT_NE(out.find("GAM capsave() end"), std::string::npos);
    EXPECT_NE(out.find("OVR createScene()"), std::string::npos) << "the game-over overlay came";
    EXPECT_EQ(out.find("TTL createScene()"), std::string::npos) << "the title is skipped";
    // The trace names every hole's centre where the taps above found it.
    const size_t holes = out.find("GAM holes ");
    ASSERT_NE(holes, std::string::npos) << out;
    std::istringstream line(out.substr(holes + 10, out.find(" (@", holes) - holes - 10));
    int named = 0;
    for (std::string item; line >> item; ++named) {
        int i = 0;
        double x = 0, y = 0;
        char colon = 0, comma = 0;
        std::istringstream(item) >> i >> colon >> x >> comma >> y;
        const hourglass::Point p = hourglass::phoneHoleCentre(i);
        EXPECT_NEAR(x, p.x, 0.01) << item;
        EXPECT_NEAR(y, p.y, 0.01) << item;
    }
    EXPECT_EQ(named, 10);
    std::ifstream in(dir_ / "data" / "settings.bin");
    auto saved = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved["layout"], "xhourglass10");
    EXPECT_EQ(saved["stats"]["xhourglass10"][0], 1);
    EXPECT_EQ(saved["stats"]["xhourglass10"][1], 1);
    EXPECT_EQ(saved["stats"]["xhourglass10"][3], 3);
    EXPECT_EQ(saved["stats"]["xhourglass10"][4], 8);
    EXPECT_EQ(saved["playCount"], 1);
}

// The process is killed mid-game, with no chance to clean up; the next
// start offers to continue, and the game ends with the same moves and a
// clock that went on.
TEST_F(BinaryTest, AGameKilledMidwayIsContinuedFromTheTitle) {
    const std::vector<Move>& win = hourglass::onePeg;
    hourglass::PhoneBoard board;
    std::string first = "wait 20\n";
    for (size_t i = 0; i < 4; ++i) first += board.play(win[i]);
    first += "wait 100000\n";
    const pid_t pid = start("--headless --board xhourglass10", first);
    ASSERT_GT(pid, 0);
    const fs::path saved = dir_ / "data" / "game.bin";
    nlohmann::json game;
    for (int i = 0; i < 600; ++i) {
        game = readJson(saved);
        if (game.is_object() && game["history"].size() == 4) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_TRUE(WIFSIGNALED(status)) << output();
    ASSERT_TRUE(game.is_object() && game["history"].size() == 4) << output();
    const int ticksAtKill = game["ticks"];
    EXPECT_GT(ticksAtKill, 0);

    // The continue button stands 120 below the play button, at 0.55 of the height.
    std::string second = "wait 40\ntap 240 " + std::to_string(0.55 * (853.0 + 1.0 / 3) + 120) + "\nwait 20\n";
    for (size_t i = 4; i < win.size(); ++i) second += board.play(win[i]);
    second += "wait 80\n";
    ASSERT_EQ(run("--headless", second), 0) << output();
    EXPECT_NE(output().find("PLA createScene()"), std::string::npos) << output();
    const nlohmann::json settings = readJson(dir_ / "data" / "settings.bin");
    ASSERT_TRUE(settings.is_object());
    const nlohmann::json& stats = settings["stats"]["xhourglass10"];
    EXPECT_EQ(stats[0], 1) << "one finished game";
    EXPECT_EQ(stats[1], 1) << "one peg left";
    EXPECT_EQ(stats[4], 8) << "the same eight moves";
    EXPECT_GT(stats[2].get<int>(), ticksAtKill) << "the clock went on from where it stopped";
    EXPECT_FALSE(fs::exists(saved)) << "a finished game leaves no file";
}

// A link on the command line opens its game after the splash and leaves the
// stored choices alone; a link to a board or hole that does not exist goes
// to the title with one console line.
TEST_F(BinaryTest, BoardAndStartOpenALinkedGame) {
    const std::string script = "wait 30\nquit\n";
    ASSERT_EQ(run("--headless --board cross16_23632 --start 6", script), 0) << output();
    std::string out = output();
    EXPECT_NE(out.find("LNK opening cross16_23632 hole 6"), std::string::npos) << out;
    EXPECT_NE(out.find("PLA createScene()"), std::string::npos) << out;
    EXPECT_EQ(out.find("TTL enterScene()"), std::string::npos) << "the title is skipped";
    const nlohmann::json saved = readJson(dir_ / "data" / "settings.bin");
    EXPECT_EQ(saved["layout"], "triangle15_12345") << "a link chooses no board";
    EXPECT_EQ(saved["starthole"], "default");

    for (const char* bad : {"--board nosuchboard --start 3", "--board cross16_23632 --start 17",
                            "--board cross16_23632 --start two", "--board \"$(printf 'a\\n#KWBN# forged')\" --start 1"}) {
        SCOPED_TRACE(bad);
        ASSERT_EQ(run(std::string("--headless ") + bad, script), 0) << output();
        out = output();
        EXPECT_NE(out.find("TTL enterScene()"), std::string::npos) << out;
        EXPECT_EQ(out.find("PLA createScene()"), std::string::npos) << out;
        std::size_t lines = 0;
        for (std::size_t at = out.find("LNK "); at != std::string::npos; at = out.find("LNK ", at + 1)) ++lines;
        EXPECT_EQ(lines, 1u) << out;
        EXPECT_EQ(out.find("\n#KWBN# forged"), std::string::npos) << "a link writes no line of its own";
    }
}

TEST_F(BinaryTest, TodayFixesTheDateAndABadDateIsRefusedWithOneLine) {
    for (const char* bad : {"2027-02-30", "tomorrow", "2027-1-5"}) {
        SCOPED_TRACE(bad);
        EXPECT_EQ(run(std::string("--headless --today ") + bad, "quit\n"), 2);
        const std::string out = output();
        EXPECT_EQ(out, std::string("vellora: --today expects a date YYYY-MM-DD, got '") + bad +
                           "' (see vellora --help)\n");
    }
    // The list on that day heads with that day's board.
    std::ostringstream script;
    script << "wait 45\ntap 240 " << 0.55 * (853.0 + 1.0 / 3) << "\nwait 45\ntap 200 152\nwait 30\nquit\n";
    ASSERT_EQ(run("--headless --today 2027-01-04", script.str()), 0) << output();
    EXPECT_NE(output().find("SEL today cross16_23632 hole 6"), std::string::npos) << output();
}
