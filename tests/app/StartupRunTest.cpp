// The real binary, headless: the start-up's console lines in order, the launch
// counted in settings.bin, and a damaged settings file kept aside.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace fs = std::filesystem;

namespace {

// Runs the program as a child process and judges it from outside, by its exit code, its captured
// output and the settings.bin it leaves. The data folder lasts for the whole test, so a second
// run() finds what the first one saved.
class StartupRunTest : public ::testing::Test {
protected:
    // The process id and test name keep test processes running side by side out of each other's
    // folders. The data folder is made here so that a test can put a settings.bin in it before the
    // first run.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vellora-run-" + std::to_string(::getpid()) + "-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The splash enters after the 300 ms cross-fade from start-up, preloads
    // three frames later and hands over to the title one frame after that;
    // 40 frames let the title arrive too.
    int run(int frames = 40) {
        // The dummy drivers let SDL start without a screen or sound card. Both output streams go
        // to out.txt, which the shell empties for each run, so output() holds the latest run only.
        const std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + VELLORA_BINARY +
                                "' --headless --frames " + std::to_string(frames) + " --data-dir '" +
                                (dir_ / "data").string() + "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        // Anything but a normal exit becomes -1, so a check for 0 fails on it.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    nlohmann::json settings() const {
        std::ifstream in(dir_ / "data" / "settings.bin");
        // With exceptions off, a missing or malformed file gives a discarded value instead of
        // throwing here. Calling value() on that would still throw, so a test that expects damage
        // checks is_object() first.
        return nlohmann::json::parse(in, nullptr, false);
    }
    fs::path dir_;
};

}  // namespace

TEST_F(StartupRunTest, TraceLinesComeInStartUpOrder) {
    ASSERT_EQ(run(), 0) << output();
    const std::string out = output();
    const std::vector<std::string> expected = {
        "#KWBN# SPL createScene()", "#KWBN# SPL willEnterScene()", "#KWBN# SYS applicationStart",
        "#KWBN# SPL enterScene()",  "#KWBN# PRE start",            "#KWBN# PRE cpre",
        "#KWBN# PRE usr",           "#KWBN# PRE aud",              "#KWBN# PRE csh",
        "#KWBN# SCR.PWH\t540\t960", "#KWBN# SCR.OXY\t0\t0",        "#KWBN# PRE cpost",
        "#KWBN# SPL exitScene()",   "#KWBN# TTL willEnterScene()", "#KWBN# SPL destroyScene()",
        "#KWBN# TTL enterScene()",  "#KWBN# SYS applicationExit",  "#KWBN# TTL destroyScene()",
    };
    // Each search starts behind the previous match, which is what enforces the order. Other lines
    // may come in between.
    std::size_t at = 0;
    for (const std::string& line : expected) {
        const std::size_t found = out.find(line, at);
        ASSERT_NE(found, std::string::npos) << "missing or out of order: " << line << "\n" << out;
        at = found + line.size();
    }
    // Each line once: the preload ran once, the splash was made once.
    for (const char* once : {"#KWBN# PRE start", "#KWBN# PRE cpost", "#KWBN# SPL createScene()"})
        EXPECT_EQ(out.find(once), out.rfind(once)) << once;
}

TEST_F(StartupRunTest, EveryLaunchIsCounted) {
    ASSERT_EQ(run(), 0) << output();
    // The fallbacks passed to value() differ from the expected values, so a missing key fails the
    // check too.
    EXPECT_EQ(settings().value("launchCount", -1), 1);
    ASSERT_EQ(run(), 0) << output();
    const nlohmann::json s = settings();
    EXPECT_EQ(s.value("launchCount", -1), 2);
    EXPECT_EQ(s.value("layout", std::string()), "triangle15_12345");
    EXPECT_EQ(s.value("wantMusic", false), true);
}

TEST_F(StartupRunTest, RandomBytesInSettingsAreKeptAsideAndTheDefaultsTakeOver) {
    // The fixed seed gives the same 4096 bytes on every run, so a failure can be repeated.
    std::mt19937 gen(7);
    std::string noise(4096, '\0');
    for (char& c : noise) c = static_cast<char>(gen() & 0xff);
    std::ofstream(dir_ / "data" / "settings.bin", std::ios::binary) << noise;

    ASSERT_EQ(run(), 0) << output();
    const nlohmann::json s = settings();
    ASSERT_TRUE(s.is_object()) << "settings.bin is no JSON object after start-up";
    EXPECT_EQ(s.value("launchCount", -1), 1);
    EXPECT_EQ(s.value("saveVersion", -1), 100);
    EXPECT_NE(output().find("#KWBN# PRE cpost"), std::string::npos);
    EXPECT_NE(output().find("#KWBN# USR settings.bin is damaged (not a settings record); kept as "
                            "settings.bin.damaged-"),
              std::string::npos)
        << output();
    int aside = 0;
    for (const auto& e : fs::directory_iterator(dir_ / "data")) {
        // Searching backwards from position 0 can match only at the start, so this skips every
        // name without the prefix, the new settings.bin among them.
        if (e.path().filename().string().rfind("settings.bin.damaged-", 0) != 0) continue;
        ++aside;
        std::ifstream in(e.path(), std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), noise);  // every byte kept
    }
    EXPECT_EQ(aside, 1);
}

// At 30 frames a second the 300 ms fade takes 9 frames and the preload starts about 3 later, so 10
// frames end the run between the two.
TEST_F(StartupRunTest, TenFramesShowTheSplashWhileItFadesIn) {
    ASSERT_EQ(run(10), 0) << output();
    const std::string out = output();
    EXPECT_NE(out.find("#KWBN# SPL enterScene()"), std::string::npos) << out;
    EXPECT_EQ(out.find("#KWBN# PRE start"), std::string::npos) << out;
}
