// Runs the real vellora binary headless with a script.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

// Width and height from a PNG file's header; {0, 0} when it is no PNG.
std::pair<int, int> pngSize(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    unsigned char h[24] = {};
    if (!in.read(reinterpret_cast<char*>(h), sizeof h) || h[1] != 'P' || h[2] != 'N' || h[3] != 'G') return {0, 0};
    auto be32 = [&](int at) { return (h[at] << 24) | (h[at + 1] << 16) | (h[at + 2] << 8) | h[at + 3]; };
    return {be32(16), be32(20)};
}

class BinaryTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("vellora-bin-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Runs the binary with the arguments; returns its exit code.
    int run(const std::string& args, const std::string& script) {
        std::ofstream(dir_ / "script.txt") << script;
        std::string cmd = std::string("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy '") + VELLORA_BINARY + "' " + args +
                          " --data-dir '" + (dir_ / "data").string() + "' --script '" + (dir_ / "script.txt").string() +
                          "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() {
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir_;
};

}  // namespace

TEST_F(BinaryTest, HeadlessScreenshotIsContentSized) {
    struct Case {
        const char* device;
        int w, h;
    } cases[] = {{"", 480, 853}, {"--device tablet", 480, 640}};
    for (const auto& c : cases) {
        fs::path shot = dir_ / "shot.png";
        fs::remove(shot);
        ASSERT_EQ(run(std::string("--headless --frames 5 ") + c.device, "wait 2\nscreenshot " + shot.string() + "\n"), 0)
            << output();
        EXPECT_EQ(pngSize(shot), std::make_pair(c.w, c.h)) << c.device;
    }
}

TEST_F(BinaryTest, BadScriptAndBadOptionsExitNonZeroWithAReason) {
    EXPECT_EQ(run("--headless", "wait 1\nfly 3\n"), 2);
    EXPECT_NE(output().find("script.txt:2: unknown command 'fly'"), std::string::npos) << output();
    EXPECT_EQ(run("--headless --device huge", ""), 2);
    EXPECT_NE(output().find("--device expects"), std::string::npos) << output();
    EXPECT_EQ(run("--headless", "answer 1\n"), 1);
    EXPECT_NE(output().find("script.txt:1: no alert is open"), std::string::npos) << output();
}

TEST_F(BinaryTest, VersionAndHelp) {
    std::string cmd = std::string("'") + VELLORA_BINARY + "' --version > '" + (dir_ / "out.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_EQ(output(), "Vellora 1.1.2\n");
    cmd = std::string("'") + VELLORA_BINARY + "' --help > '" + (dir_ / "out.txt").string() + "'";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_NE(output().find("--script FILE"), std::string::npos);
}
