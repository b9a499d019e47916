/*
 * Checks how pausing, resuming and leaving the app act on the audio hooks and the settings file.
 * The fixture's hooks only count, so a test drives the manager and then compares the counters, the
 * flags and the presence of settings.bin. Tests about saving first place a UserData in the global
 * USR, which is cleared after each one.
 */
#include "core/PauseManager.h"

#include <gtest/gtest.h>

#include "TestFiles.h"
#include "core/UserData.h"

namespace {

struct PauseFixture : ::testing::Test {
    TestFiles files;
    PauseManager pau;
    int paused = 0, resumed = 0;

    void SetUp() override {
        pau.setAudioHooks({[this] { ++paused; }, [this] { ++resumed; }});
    }
    // USR is global and was handed a pointer to files, so it is dropped here, before the fixture's
    // members are destroyed.
    void TearDown() override { USR.reset(); }

    bool settingsWritten() const { return files.exists(files.path("settings.bin", plat::BaseDir::Documents)); }
};

TEST_F(PauseFixture, InitSetsTheFlags) {
    pau.isAppActive = false;
    pau.isPlayPaused = true;
    pau.init();
    EXPECT_TRUE(pau.isAppActive);
    EXPECT_FALSE(pau.isPlayPaused);
}

TEST_F(PauseFixture, SuspendPausesAudioAndSaves) {
    USR = std::make_unique<UserData>(&files);
    USR->init();
    pau.pauseApp();
    EXPECT_EQ(paused, 1);
    EXPECT_TRUE(settingsWritten());
    pau.resumeApp();
    EXPECT_EQ(resumed, 1);
}

TEST_F(PauseFixture, ExitSavesOnly) {
    USR = std::make_unique<UserData>(&files);
    USR->init();
    pau.exitApp();
    EXPECT_TRUE(settingsWritten());
    EXPECT_EQ(paused + resumed, 0);
}

TEST_F(PauseFixture, PlayPauseTouchesAudioOnlyWhenAsked) {
    pau.pausePlay(false);
    EXPECT_TRUE(pau.isPlayPaused);
    EXPECT_EQ(paused, 0);
    pau.pausePlay(true);
    EXPECT_EQ(paused, 1);
    pau.resumePlay();
    EXPECT_FALSE(pau.isPlayPaused);
    EXPECT_EQ(resumed, 1);
}

TEST(PauseManager, WithoutAudioOrUserDataNothingHappens) {
    USR.reset();
    PauseManager pau;
    pau.startApp();
    pau.pauseApp();
    pau.resumeApp();
    pau.exitApp();
    pau.pausePlay(true);
    pau.resumePlay();
    EXPECT_TRUE(pau.isAppActive);
    EXPECT_FALSE(pau.isPlayPaused);
}

}  // namespace
