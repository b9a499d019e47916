// The real binary, headless, against damaged assets, the lifecycle events
// of a phone, and an error that escapes: each ends the way it should.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/AppRunner.h"
#include "app/CommandLine.h"
#include "platform/Engine.h"

namespace fs = std::filesystem;

namespace {

class RobustRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("vellora-robust-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "data");
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A copy of the game's assets to damage.
    fs::path copyAssets() {
        const fs::path assets = dir_ / "assets";
        fs::copy(fs::path(VELLORA_TEST_DIR) / ".." / "assets", assets, fs::copy_options::recursive);
        return assets;
    }
    int run(const std::string& script, const std::string& env = "") {
        std::ofstream(dir_ / "script.txt") << script;
        const std::string cmd = "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy " + env + " '" + VELLORA_BINARY +
                                "' --headless --data-dir '" + (dir_ / "data").string() + "' --script '" +
                                (dir_ / "script.txt").string() + "' > '" + (dir_ / "out.txt").string() + "' 2>&1";
        const int status = std::system(cmd.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    std::string output() const {
        std::ifstream in(dir_ / "out.txt");
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static int count(const std::string& text, const std::string& what) {
        int n = 0;
        for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
        return n;
    }
    fs::path dir_;
};

}  // namespace

// A required file missing or damaged stops the start with one line naming
// it and a non-zero exit; nothing is built and nothing saved.
TEST_F(RobustRunTest, MissingOrDamagedRequiredAssetStopsTheStart) {
    struct Case {
        const char* file;
        const char* content;  // nullptr: removed
        const char* says;
    } cases[] = {
        {"images/uisheet.json", "{\"sheet\": {\"frames\": [", "images/uisheet.json"},
        {"images/uisheet.json", nullptr, "images/uisheet.json: cannot be read"},
        {"images/uisheet.png", "not a png", "images/uisheet.png: cannot be read as an image ("},
        {"images/palettesheet.json", "[]", "images/palettesheet.json"},
        {"images/layoutsheet.png", nullptr, "images/layoutsheet.png"},
        {"images/peg.png", "\x89PNG\r\n\x1a\n broken", "images/peg.png"},
        {"images/hole.png", nullptr, "images/hole.png"},
        {"fonts/Barthowheel.ttf", "no font here", "fonts/Barthowheel.ttf: cannot be opened as a font"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + (c.content ? " damaged" : " missing"));
        fs::remove_all(dir_ / "assets");
        fs::remove_all(dir_ / "data");
        const fs::path assets = copyAssets();
        if (c.content) std::ofstream(assets / c.file, std::ios::binary | std::ios::trunc) << c.content;
        else fs::remove(assets / c.file);
        EXPECT_EQ(run("wait 5\n", "VELLORA_ASSETS='" + assets.string() + "'"), 1) << output();
        const std::string out = output();
        EXPECT_EQ(count(out, "missing or damaged asset "), 1) << out;
        EXPECT_NE(out.find(c.says), std::string::npos) << out;
        EXPECT_EQ(out.find("SPL createScene()"), std::string::npos) << "nothing started";
        EXPECT_FALSE(fs::exists(dir_ / "data" / "settings.bin"));
    }
}

// The others: a song and a sound damaged, and the game
// plays on, each saying so once.
TEST_F(RobustRunTest, OptionalAssetsDamagedGiveALineAndTheGameGoesOn) {
    const fs::path assets = copyAssets();
    const fs::path song = assets / "media" / "zadudivo_title_44k_48kbps_mono.mp3";
    fs::resize_file(song, fs::file_size(song) / 20);  // cut short
    // An effect that holds no audio at all.
    std::ofstream(assets / "media" / "menuclick_44k_64kbps_mono.mp3", std::ios::binary | std::ios::trunc)
        << std::string(600, 'x');
    ASSERT_EQ(run("wait 400\n", "VELLORA_ASSETS='" + assets.string() + "'"), 0) << output();
    const std::string out = output();
    EXPECT_NE(out.find("TTL enterScene()"), std::string::npos) << out;
    EXPECT_EQ(count(out, "zadudivo_title_44k_48kbps_mono.mp3 ends early (truncated"), 1) << out;
    EXPECT_NE(out.find("cannot load sound 'media/menuclick_44k_64kbps_mono.mp3'"), std::string::npos) << out;
}

// suspend and resume reach the game as a phone sends them: each once, a
// finger that is down is cancelled first, and the settings are saved.
TEST_F(RobustRunTest, ScriptSuspendAndResumeSendTheLifecycleEvents) {
    ASSERT_EQ(run("wait 60\npress 240 400\nsuspend\nsuspend\nwait 5\nresume\nresume\nwait 5\n"), 0) << output();
    const std::string out = output();
    EXPECT_EQ(count(out, "SYS applicationSuspend"), 1) << out;
    EXPECT_EQ(count(out, "SYS applicationResume"), 1) << out;
    EXPECT_LT(out.find("SYS applicationSuspend"), out.find("SYS applicationResume"));
    EXPECT_TRUE(fs::exists(dir_ / "data" / "settings.bin"));
    EXPECT_EQ(run("resume\nsuspend extra\n"), 2) << "takes no arguments";
}

// An error that escapes every handler is reported, and a headless run that
// had one does not end as a success.
TEST(RobustRunApp, EscapedErrorEndsAHeadlessRunNonZero) {
    for (bool failing : {false, true}) {
        CommandLine cl;
        cl.engine.headless = true;
        cl.frames = 10;
        testing::internal::CaptureStderr();
        const int rc = runApp(cl, [failing](plat::Engine& engine) {
            engine.events().addFrameListener([failing](const plat::FrameEvent& e) {
                if (failing && e.frame == 3) throw std::runtime_error("broken on purpose");
            });
        });
        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(rc, failing ? 1 : 0) << err;
        if (failing) {
            EXPECT_NE(err.find("broken on purpose"), std::string::npos) << err;
            EXPECT_NE(err.find("1 unhandled error(s) during the run"), std::string::npos) << err;
        }
    }
}

// Stuck states found before, as fixed scripts: each runs to its end with no
// escaped error and leaves the game answering.
TEST_F(RobustRunTest, FixedScriptsOfFormerStuckStates) {
    const fs::path scripts = fs::path(VELLORA_TEST_DIR) / "app" / "scripts";
    struct Case {
        const char* script;
        const char* after;  // a trace line that must come this many times
        int times;
    } cases[] = {
        // The info screen takes the last back key and goes to the title.
        {"keypad-double-back.txt", "TTL enterScene()", 2},
        {"keypad-double-back.txt", "DLG.CODE destroyScene()", 1},
        // The game starts once.
        {"select-double-row-tap.txt", "PLA enterScene()", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        fs::remove_all(dir_ / "data");
        std::ifstream in(scripts / c.script);
        const std::string script((std::istreambuf_iterator<char>(in)), {});
        ASSERT_FALSE(script.empty());
        EXPECT_EQ(run(script), 0) << output();
        EXPECT_EQ(count(output(), c.after), c.times) << output();
    }
}
