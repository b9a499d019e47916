// What start-up writes to the data folder: settings.bin once, also when a
// board is played at once, and a word when another copy shares the folder.
#include <gtest/gtest.h>

#include "FileEventCounter.h"
#include "GameFixture.h"
#include "platform/services/FolderClaim.h"

namespace {

struct StartupSaveTest : GameFixture {};

TEST_F(StartupSaveTest, StartUpWritesSettingsOnce) {
    for (const std::string board : {"", "xhourglass10"}) {
        SCOPED_TRACE(board.empty() ? "to the title" : "straight to a board");
        startEngine({});
        FileEventCounter saves(dataDir().string(), IN_MOVED_TO, 0, "settings.bin");  // renamed into place
        ASSERT_TRUE(saves.ok());
        game = std::make_unique<Startup>(*engine, board);
        const std::string next = board.empty() ? "scene.Title" : "scene.Play";
        ASSERT_TRUE(waitFor([&] { return storyboard->getCurrentSceneName() == next; }));  // the splash has gone
        EXPECT_EQ(saves.count(), 1);
        EXPECT_EQ(savedSettings()["layout"], board.empty() ? "triangle15_12345" : board);
        ASSERT_TRUE(waitForScene(next));
        if (!board.empty()) {  // then the game begins, counted and saved
            EXPECT_EQ(saves.count(), 2);
            EXPECT_EQ(savedSettings()["playCount"], 1);
        }
        stop();
    }
}

TEST_F(StartupSaveTest, ASecondCopyOnTheDataFolderSaysSo) {
    startEngine({});
    const std::string dir = dataDir().string();
    stop();
    plat::FolderClaim first(dir);  // a copy that is running already
    startToTitle({});
    EXPECT_NE(console().find("#KWBN# USR another copy of the game uses this data folder: each save adds this copy's "
                             "changes to the file"),
              std::string::npos);
}

}  // namespace
