// Several real copies of the game on one data folder, kills around the end
// of a game and a lock held by another process: no finished game is lost,
// no best undone, no save holds the game up. Each test prints its figures.
// VELLORA_BIN runs another build of the game (to measure an older one).
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "app/PhoneBoard.h"

namespace fs = std::filesystem;
using nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

int fromEnv(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

std::string binary() {
    const char* v = std::getenv("VELLORA_BIN");
    return v && *v ? v : VELLORA_BINARY;
}

// The redo button of the game-over overlay on the phone, and the frames
// from the last jump until the overlay takes taps.
constexpr const char* kTapRedo = "tap 240 476\n";
constexpr int kOverlayFrames = 110;

class CopiesRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vellora-copies-" + std::to_string(::getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(data());
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path data() const { return dir_ / "data"; }

    // Starts a copy in the background with its own script and output.
    pid_t start(const std::string& name, const std::string& args, const std::string& script) {
        std::ofstream(dir_ / (name + ".txt")) << script;
        const std::string dataDir = args.find("--data-dir") == std::string::npos ? " --data-dir '" + data().string() + "'" : "";
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy exec '" + binary() + "' --headless " + args +
                                dataDir + " --script '" + (dir_ / (name + ".txt")).string() +
                                "' > '" + (dir_ / (name + ".out")).string() + "' 2>&1";
        pid_t pid = 0;
        const char* argv[] = {"/bin/sh", "-c", cmd.c_str(), nullptr};
        if (posix_spawn(&pid, "/bin/sh", nullptr, nullptr, const_cast<char**>(argv), environ) != 0) return 0;
        return pid;
    }
    static int finish(pid_t pid) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int run(const std::string& name, const std::string& args, const std::string& script) {
        return finish(start(name, args, script));
    }
    std::string output(const std::string& name) const {
        std::ifstream in(dir_ / (name + ".out"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    json readJson(const std::string& file) const {
        std::ifstream in(data() / file);
        return in ? json::parse(in, nullptr, false) : json();
    }
    int finished(const json& settings) const {
        return settings.is_object() ? settings["stats"]["xhourglass10"][0].get<int>() : -1;
    }
    // `games` winning games in a row on xhourglass10, the next begun from
    // the game-over overlay's redo button.
    static std::string gamesScript(int games) {
        PhoneBoard board;
        std::string s = "wait 20\n";
        for (int g = 0; g < games; ++g) {
            board.reset();
            s += board.playWin();
            s += "wait " + std::to_string(kOverlayFrames) + "\n";
            if (g + 1 < games) s += std::string(kTapRedo) + "wait 40\n";
        }
        return s + "quit\n";
    }

    fs::path dir_;
};

}  // namespace

// Two and three copies at once, five finished games each: every game is
// counted, and the best (one peg, eight moves) is kept.
TEST_F(CopiesRunTest, CopiesFinishingGamesAtOnceAreAllCounted) {
    const int rounds = fromEnv("VELLORA_COPY_ROUNDS", 1);
    for (int copies : {2, 3}) {
        int counted = 0, played = 0;
        for (int round = 0; round < rounds; ++round) {
            fs::remove_all(data());
            fs::create_directories(data());
            std::vector<pid_t> pids;
            for (int c = 0; c < copies; ++c) pids.push_back(start("copy" + std::to_string(c), "--board xhourglass10", gamesScript(5)));
            for (int c = 0; c < copies; ++c)
                EXPECT_EQ(finish(pids[static_cast<size_t>(c)]), 0) << output("copy" + std::to_string(c));
            const json settings = readJson("settings.bin");
            ASSERT_TRUE(settings.is_object());
            counted += finished(settings);
            played += 5 * copies;
            EXPECT_EQ(finished(settings), 5 * copies) << copies << " copies";
            EXPECT_EQ(settings["stats"]["xhourglass10"][1], 1) << "the best score";
            EXPECT_EQ(settings["stats"]["xhourglass10"][4], 8) << "the fewest moves";
            EXPECT_EQ(settings["playCount"], 5 * copies);
            EXPECT_EQ(settings["launchCount"], copies);
        }
        std::cout << "[figures] " << copies << " copies: " << counted << " of " << played << " finished games counted ("
                  << 100.0 * (played - counted) / played << " % lost)\n";
    }
}

// Copy A finishes a game while copy B is in the middle of one; B is then
// killed. B's game is still there to continue, and both games count.
TEST_F(CopiesRunTest, ACopyFinishingLeavesTheOtherCopysGame) {
    PhoneBoard b;
    const pid_t copyB = start("b", "--board xhourglass10", "wait 20\n" + b.playWin(0, 4) + "wait 100000\n");
    ASSERT_GT(copyB, 0);
    json game;
    for (int i = 0; i < 600; ++i) {
        game = readJson("game.bin");
        if (game.is_object() && game["history"].size() == 4) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    ASSERT_TRUE(game.is_object() && game["history"].size() == 4) << output("b");
    ASSERT_EQ(run("a", "--board xhourglass10", gamesScript(1)), 0) << output("a");
    ::kill(copyB, SIGKILL);
    finish(copyB);
    game = readJson("game.bin");
    ASSERT_TRUE(game.is_object()) << "copy A removed copy B's game\n" << output("a");
    EXPECT_EQ(game["history"].size(), 4u);

    // The next start offers B's game; it is played to its end.
    std::string next = "wait 40\ntap 240 " + std::to_string(0.55 * (853.0 + 1.0 / 3) + 120) + "\nwait 20\n";
    PhoneBoard c;
    c.playWin(0, 4);
    next += c.playWin(4, 8) + "wait " + std::to_string(kOverlayFrames) + "\nquit\n";
    ASSERT_EQ(run("c", "", next), 0) << output("c");
    EXPECT_NE(output("c").find("PLA createScene()"), std::string::npos) << output("c");
    EXPECT_EQ(finished(readJson("settings.bin")), 2) << "A's game and B's continued game";
    EXPECT_FALSE(fs::exists(data() / "game.bin"));
}

// Kills at random moments around a game's last jump: the next start counts
// the finished game exactly once.
TEST_F(CopiesRunTest, AKillAroundTheLastJumpLosesNoResult) {
    const int kills = fromEnv("VELLORA_END_KILLS", 12);
    std::mt19937 rng(static_cast<unsigned>(fromEnv("VELLORA_KILL_SEED", 20)));
    PhoneBoard b;
    const std::string script = "wait 20\n" + b.playWin() + "wait 100000\n";
    int lost = 0, twice = 0, done = 0;
    for (int k = 0; k < kills; ++k) {
        fs::remove_all(data());
        fs::create_directories(data());
        const pid_t pid = start("k", "--board xhourglass10", script);
        // Seven jumps on file: the last one comes a few frames later.
        bool seven = false;
        for (int i = 0; i < 4000 && !seven; ++i) {
            const json g = readJson("game.bin");
            seven = g.is_object() && g["history"].size() == 7;
            if (!seven) std::this_thread::sleep_for(std::chrono::microseconds(250));
        }
        std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 40000)(rng)));
        ::kill(pid, SIGKILL);
        finish(pid);
        if (!seven) continue;
        const bool overOnFile = finished(readJson("settings.bin")) == 1;
        (void)overOnFile;
        ASSERT_EQ(run("n", "", "wait 30\nquit\n"), 0) << output("n");
        const int n = finished(readJson("settings.bin"));
        // A kill before the last jump leaves a game to continue instead.
        const json left = readJson("game.bin");
        const bool goesOn = left.is_object() && left["history"].size() == 7;
        ++done;
        if (n == 0 && !goesOn) ++lost;
        if (n > 1) ++twice;
    }
    std::cout << "[figures] " << done << " kills around the last jump: " << lost << " results lost, " << twice
              << " counted twice\n";
    EXPECT_GT(done, 0);
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(twice, 0);
}

// Another process holds settings.bin.lock for the whole run: seven option
// toggles and the quit take less than three times as long as without it.
TEST_F(CopiesRunTest, AHeldLockDoesNotHoldTheGame) {
    // Title, gear, then the music button toggled seven times.
    std::string script = "wait 40\ntap 40 813\nwait 40\n";
    for (int i = 0; i < 7; ++i) script += "tap 290 115\nwait 2\n";
    script += "quit\n";
    auto timed = [&] {
        const auto t0 = Clock::now();
        EXPECT_EQ(run("t", "", script), 0) << output("t");
        return std::chrono::duration<double>(Clock::now() - t0).count();
    };
    run("warm", "", "wait 5\nquit\n");
    const double free = timed();
    const json before = readJson("settings.bin");
    const int fd = ::open((data() / "settings.bin.lock").c_str(), O_RDWR | O_CREAT, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    const double held = timed();
    ::close(fd);
    std::cout << "[figures] seven toggles: " << free << " s with the lock free, " << held << " s with it held\n";
    EXPECT_LT(held, 3 * free);
    const json after = readJson("settings.bin");
    ASSERT_TRUE(before.is_object() && after.is_object());
    EXPECT_NE(before["wantMusic"], after["wantMusic"]) << "an odd number of toggles was saved";
    EXPECT_NE(output("t").find("without its lock"), std::string::npos) << output("t");
}

// The state a kill between the last jump's save and the result's leaves:
// the finished game in game.bin, settings.bin without it. The next start
// counts it, once, and removes the file; the start after counts nothing.
TEST_F(CopiesRunTest, AFinishedGameLeftOnFileIsCountedOnce) {
    PhoneBoard b;
    b.playWin();
    json g = {{"kind", "vellora.game"}, {"version", 1},  {"layout", "xhourglass10"}, {"startHole", 1},
              {"positions", b.board->positions()},       {"history", json::array()}, {"moves", 8},
              {"ticks", 420}, {"undoValid", true}, {"practice", false}, {"id", "5eed"}, {"owner", "0123456789abcdef"}};
    for (const Move& m : PhoneBoard::win()) g["history"].push_back({m.from, m.over, m.to});
    std::ofstream(data() / "game.bin") << g.dump();
    ASSERT_EQ(run("n", "", "wait 30\nquit\n"), 0) << output("n");
    json settings = readJson("settings.bin");
    std::cout << "[figures] a finished game left in game.bin: " << finished(settings) << " counted\n";
    EXPECT_EQ(finished(settings), 1) << output("n");
    EXPECT_EQ(settings["stats"]["xhourglass10"][1], 1);
    EXPECT_EQ(settings["stats"]["xhourglass10"][2], 420);
    EXPECT_EQ(settings["stats"]["xhourglass10"][3], 3);
    EXPECT_EQ(settings["stats"]["xhourglass10"][4], 8);
    EXPECT_FALSE(fs::exists(data() / "game.bin"));
    // Its result saved but the file not yet gone: it is not counted again.
    std::ofstream(data() / "game.bin") << g.dump();
    ASSERT_EQ(run("n", "", "wait 30\nquit\n"), 0) << output("n");
    EXPECT_EQ(finished(readJson("settings.bin")), 1);
    EXPECT_FALSE(fs::exists(data() / "game.bin"));
}

// A folder the game cannot save in: read-only, full, or a file where the
// folder should be. The run says so once on its console (and on screen),
// ends with a non-zero exit, and the file on disk stays as it was.
TEST_F(CopiesRunTest, ASaveThatFailsIsToldAndTheRunFails) {
    const std::string toggles = "wait 40\ntap 40 813\nwait 40\ntap 290 115\nwait 2\ntap 290 115\nwait 2\ntap 290 115\nwait 30\n";
    auto check = [&](const std::string& name, const std::string& args, const std::string& before) {
        SCOPED_TRACE(name);
        const std::string script = toggles + "screenshot " + (dir_ / (name + ".png")).string() + "\nquit\n";
        EXPECT_EQ(run(name, args, script), 1) << output(name);
        const std::string out = output(name);
        const std::string line = "Progress can't be saved: ";
        EXPECT_NE(out.find(line), std::string::npos) << out;
        EXPECT_EQ(out.find(line), out.rfind(line)) << "told once\n" << out;
        EXPECT_EQ(out.find("cannot write"), std::string::npos) << "one line, not one a save\n" << out;
        if (!before.empty()) {
            std::ifstream in(data() / "settings.bin");
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), before) << "the file stays as it was";
        }
    };
    ASSERT_EQ(run("first", "", "wait 40\nquit\n"), 0);
    std::ifstream in(data() / "settings.bin");
    const std::string before(std::istreambuf_iterator<char>(in), {});
    ASSERT_TRUE(json::parse(before, nullptr, false).is_object()) << before;

    // A file where the folder should be.
    const fs::path notADir = dir_ / "plain-file";
    std::ofstream(notADir) << "x";
    check("not-a-folder", "--data-dir '" + notADir.string() + "'", "");

    if (::geteuid() != 0) {
        // Without root a folder without write permission stands in.
        fs::permissions(data(), fs::perms::owner_read | fs::perms::owner_exec);
        check("read-only", "", before);
        fs::permissions(data(), fs::perms::owner_all);
        GTEST_SKIP() << "a full disk needs a small tmpfs (root)";
    }
    // Read-only and full: a small tmpfs mounted over the data folder.
    const std::string mountAt = data().string();
    ASSERT_EQ(std::system(("mount -t tmpfs -o size=256k tmpfs '" + mountAt + "'").c_str()), 0);
    struct Unmount {
        std::string at;
        ~Unmount() { std::system(("umount -l '" + at + "'").c_str()); }
    } unmount{mountAt};
    std::ofstream(data() / "settings.bin") << before;
    ASSERT_EQ(std::system(("mount -o remount,ro '" + mountAt + "'").c_str()), 0);
    check("read-only", "", before);
    ASSERT_EQ(std::system(("mount -o remount,rw '" + mountAt + "'").c_str()), 0);
    // Fill it up, leaving the lock file room (it takes no blocks).
    std::system(("dd if=/dev/zero of='" + mountAt + "/filler' bs=4k count=1000 2>/dev/null").c_str());
    check("full", "", before);
}

// A game whose copy is gone is offered by one copy's title only: the copy
// that offers it takes it over, and a copy started after it finds the game
// taken (tapping where CONTINUE would be starts nothing).
TEST_F(CopiesRunTest, AGameWithoutItsCopyIsOfferedByOneCopyOnly) {
    PhoneBoard b;
    const pid_t gone = start("gone", "--board xhourglass10", "wait 20\n" + b.playWin(0, 3) + "wait 100000\n");
    json game;
    for (int i = 0; i < 600 && !(game.is_object() && game["history"].size() == 3); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
        game = readJson("game.bin");
    }
    ::kill(gone, SIGKILL);
    finish(gone);
    ASSERT_TRUE(game.is_object()) << output("gone");
    const std::string owner = game["owner"];

    const pid_t first = start("first", "", "wait 100000\n");  // sits on its title
    for (int i = 0; i < 600 && readJson("game.bin")["owner"] == owner; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    const std::string taker = readJson("game.bin")["owner"];
    EXPECT_NE(taker, owner) << "the first title took the game over";

    const std::string tapContinue = "wait 40\ntap 240 " + std::to_string(0.55 * (853.0 + 1.0 / 3) + 120) + "\nwait 20\nquit\n";
    EXPECT_EQ(run("second", "", tapContinue), 0) << output("second");
    EXPECT_EQ(output("second").find("PLA createScene()"), std::string::npos) << "the second copy offered it too";
    EXPECT_EQ(readJson("game.bin")["owner"], taker);
    EXPECT_EQ(readJson("game.bin")["history"].size(), 3u);
    ::kill(first, SIGKILL);
    finish(first);

    // Its taker gone as well, the next title offers it again.
    EXPECT_EQ(run("third", "", tapContinue), 0) << output("third");
    EXPECT_NE(output("third").find("PLA createScene()"), std::string::npos) << output("third");
}
