// A data folder the game cannot save in: one short notice across the top of
// the screen, once in the run, gone after a few seconds.
#include <gtest/gtest.h>

#include <fstream>

#include "GameFixture.h"
#include "core/UserData.h"

namespace {

class SaveNoticeTest : public GameFixture {
protected:
    int notices() {
        int n = 0;
        for (const auto& child : engine->display().systemLayer().children())
            if (child && child->name == "save notice") ++n;
        return n;
    }
    // The top left of the screen, inside the notice's strip beside its text.
    plat::Color topLeft() {
        frames(1);
        return engine->display().readPixel(20, 30);
    }
};

TEST_F(SaveNoticeTest, AFailedSaveIsToldOnceOnScreen) {
    startToTitle({.seed = 3});
    const plat::Color plain = topLeft();
    EXPECT_EQ(notices(), 0);
    stop();

    std::filesystem::remove_all(dataDir());
    std::ofstream(dataDir()) << "a file where the folder should be";
    startToTitle({.seed = 3});
    EXPECT_EQ(notices(), 1);
    // The strip: a dark brown at 0.85 over whatever lies behind.
    const plat::Color strip = topLeft();
    EXPECT_NEAR(strip.r, 0.85 * 0.1 + 0.15 * plain.r, 0.02) << plain.r;
    EXPECT_NEAR(strip.g, 0.85 * 0.05 + 0.15 * plain.g, 0.02) << plain.g;
    const std::string out = console();
    const std::string line = "USR Progress can't be saved: settings.bin cannot be written (Not a directory)";
    EXPECT_NE(out.find(line), std::string::npos) << out;
    USR->save();
    frames(2);
    EXPECT_EQ(notices(), 1) << "said once";
    EXPECT_EQ(console().find(line), console().rfind(line));
    frames(6 * 30);
    EXPECT_EQ(notices(), 0) << "gone after a few seconds";
    EXPECT_TRUE(USR->saveFailureTold());
}

}  // namespace
