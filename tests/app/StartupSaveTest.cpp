// What start-up writes to the data folder: settings.bin once, also when a
// board is played at once, and a word when another copy shares the folder.
#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <unistd.h>

#include "GameFixture.h"
#include "platform/services/FolderClaim.h"

namespace {

// Counts the files renamed into place as `name` in a folder, as the kernel
// reports them.
class RenameCounter {
public:
    RenameCounter(const std::string& dir, std::string name) : name_(std::move(name)) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), IN_MOVED_TO);
    }
    ~RenameCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    bool ok() const { return fd_ >= 0; }
    int count() {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && name_ == e->name) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }

private:
    std::string name_;
    int fd_ = -1;
    int count_ = 0;
};

struct StartupSaveTest : GameFixture {};

TEST_F(StartupSaveTest, StartUpWritesSettingsOnce) {
    for (const std::string board : {"", "xhourglass10"}) {
        SCOPED_TRACE(board.empty() ? "to the title" : "straight to a board");
        startEngine({});
        RenameCounter saves(dataDir().string(), "settings.bin");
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
    EXPECT_NE(console().find("#KWBN# USR another copy of the game uses this data folder: saves take turns and the "
                             "last one wins"),
              std::string::npos);
}

}  // namespace
