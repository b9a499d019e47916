// Reading and replacing stored files: links, pipes, sizes, locks, leftovers.
#include "platform/services/DiskFile.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>

#include "core/TestFiles.h"
#include "platform/services/FolderClaim.h"

using namespace plat;
namespace fs = std::filesystem;

namespace {

// The framework builds a new fixture object for each test, so files left by one test live in
// another `scratch` than those of the next.
struct DiskFileTest : ::testing::Test {
    TestFiles scratch;
    std::string at(const std::string& name) const { return scratch.path(name, BaseDir::Documents); }
    std::string text(const std::string& name) const { return scratch.get(name); }
};

// Runs `body` in a child process, one that has given up root's right to
// read every file when asked; the child's exit status comes back (-1 when
// it died).
int inChild(const std::function<int()>& body, bool withoutRoot = false) {
    // The child works on a copy of this process, so captures by reference stay valid in it. A
    // failed EXPECT there would not reach the parent, which is why `body` reports through its exit
    // status.
    const pid_t pid = ::fork();
    if (pid == 0) {
        // The group goes first, since a process that has given up root may no longer change it.
        // Status 99 keeps a failed switch apart from the 0 and 1 the bodies return. Leaving by
        // _exit skips destructors and exit handlers, so the child does not tear down the fixture
        // it shares with the parent.
        if (withoutRoot && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(99);
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // A child killed by a signal has no exit status; -1 then fails the comparison with 0 in the
    // callers.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST_F(DiskFileTest, OnlyARegularFileWithinTheLimitIsRead) {
    scratch.put("plain", "{\"a\": 1}");
    scratch.put("victim", "secret");
    fs::create_symlink(at("victim"), at("link"));
    ASSERT_EQ(::mkfifo(at("fifo").c_str(), 0644), 0);
    fs::create_directory(at("dir"));
    scratch.put("limit", std::string(64, 'x'));
    // resize_file needs a file that exists, so an empty one is made first.
    std::ofstream(at("huge")).close();
    // The size is 40 * 1048576 = 41943040, the number the reason for "huge" must quote.
    fs::resize_file(at("huge"), 40u << 20);  // 40 MB, never read whole

    struct Case {
        const char* name;
        ReadStatus status;
        const char* reason;
    };
    // The limit is 64 bytes for each row, so "limit" sits exactly on it. "link" points at a
    // readable regular file and must still be refused, which shows that the link itself is judged
    // and not its target.
    const Case cases[] = {
        {"plain", ReadStatus::Ok, ""},           {"missing", ReadStatus::Missing, ""},
        {"link", ReadStatus::NotRegular, "a link"}, {"fifo", ReadStatus::NotRegular, "a pipe"},
        {"dir", ReadStatus::NotRegular, "a directory"}, {"limit", ReadStatus::Ok, ""},
        {"huge", ReadStatus::TooLarge, "41943040 bytes"},
    };
    for (const Case& c : cases) {
        const ReadResult r = readRegularFile(at(c.name), 64);  // a pipe would block here if it were opened to read
        EXPECT_EQ(r.status, c.status) << c.name;
        EXPECT_EQ(r.reason, c.reason) << c.name;
        // A refused file must hand over no part of its contents, so a caller that ignores the
        // status gets nothing.
        if (c.status != ReadStatus::Ok) {
            EXPECT_TRUE(r.text.empty()) << c.name;
        }
    }
    EXPECT_EQ(readRegularFile(at("plain"), 64).text, "{\"a\": 1}");
    // The limit is inclusive: the same 64 bytes are too large for 63 and are read whole for 64.
    EXPECT_EQ(readRegularFile(at("limit"), 63).status, ReadStatus::TooLarge);
    EXPECT_EQ(readRegularFile(at("limit"), 64).text.size(), 64u);
}

TEST_F(DiskFileTest, AFileWithoutReadPermissionIsAFailureThatMayPass) {
    scratch.put("locked", "{}");
    ::chmod(at("locked").c_str(), 0);
    const std::string path = at("locked");
    // Root reads a file whatever its mode, so the check would fail when the tests run as root; the
    // child switches to an ordinary user first.
    EXPECT_EQ(inChild(
                  [&] {
                      // The reason is the system's own text for the error. The status must be
                      // Failed and not Missing, so that callers can tell a file they may not read
                      // from one that is not there.
                      const ReadResult r = readRegularFile(path, 100);
                      return r.status == ReadStatus::Failed && r.reason == "Permission denied" ? 0 : 1;
                  },
                  true),
              0);
}

TEST_F(DiskFileTest, ReplaceKeepsThePreviousFileAndNoTemporary) {
    const std::string file = at("settings.bin"), bak = at("settings.bin.bak");
    // The backup holds the version just before the latest save: after "one" there is none, after
    // "two" it would be "one", and after "three" it is "two".
    ASSERT_TRUE(replaceFile(file, "one", {.keepPreviousAs = bak}));
    EXPECT_FALSE(fs::exists(bak));  // nothing before the first save
    ASSERT_TRUE(replaceFile(file, "two", {.keepPreviousAs = bak}));
    ASSERT_TRUE(replaceFile(file, "three", {.keepPreviousAs = bak}));
    EXPECT_EQ(text("settings.bin"), "three");
    EXPECT_EQ(text("settings.bin.bak"), "two");
    ASSERT_TRUE(replaceFile(file, "four"));  // without the option the backup stays
    EXPECT_EQ(text("settings.bin.bak"), "two");

    // The listing shows that no temporary is left under whatever name it had. The lock file is
    // expected to stay. Directory order is unspecified, hence the sort.
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(at(""))) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"settings.bin", "settings.bin.bak", "settings.bin.lock"}));
}

TEST_F(DiskFileTest, LinksPlantedBesideTheFileAreNeverFollowed) {
    // The links take the names a save might use for its temporary, its lock and the backup's
    // temporary. If one were opened for writing through the link, "victim" would change.
    scratch.put("victim", "keep me");
    for (const char* name : {"settings.bin.tmp", "settings.bin.lock", "settings.bin.bak.tmp"})
        fs::create_symlink(at("victim"), at(name));
    scratch.put("settings.bin", "old");
    ASSERT_TRUE(replaceFile(at("settings.bin"), "new", {.keepPreviousAs = at("settings.bin.bak")}));
    EXPECT_EQ(text("victim"), "keep me");
    EXPECT_EQ(text("settings.bin"), "new");
    EXPECT_EQ(text("settings.bin.bak"), "old");
    // is_symlink looks at the name itself, so it would report the link even if its target were
    // gone.
    EXPECT_FALSE(fs::is_symlink(at("settings.bin.tmp")));  // the old fixed name is cleared as a leftover
    EXPECT_TRUE(fs::is_regular_file(at("victim")));

    // A link where the backup goes is replaced, not written through.
    fs::create_symlink(at("victim"), at("other.bak"));
    scratch.put("other", "a");
    ASSERT_TRUE(replaceFile(at("other"), "b", {.keepPreviousAs = at("other.bak")}));
    EXPECT_FALSE(fs::is_symlink(at("other.bak")));
    EXPECT_EQ(text("other.bak"), "a");
    EXPECT_EQ(text("victim"), "keep me");
}

TEST_F(DiskFileTest, TemporariesOfInterruptedSavesAreCleared) {
    // The first two end in ".tmp-" and sixteen hex digits, the third is the bare ".tmp" name.
    // "-notours" has neither shape, so it must survive the same save.
    const char* leftovers[] = {"settings.bin.tmp-0123456789abcdef", "settings.bin.bak.tmp-fedcba9876543210",
                               "settings.bin.tmp"};
    for (const char* name : leftovers) scratch.put(name, "{\"half");
    scratch.put("settings.bin.tmp-notours", "x");  // not a name a save makes
    ASSERT_TRUE(replaceFile(at("settings.bin"), "whole", {.keepPreviousAs = at("settings.bin.bak")}));
    for (const char* name : leftovers) EXPECT_FALSE(fs::exists(at(name))) << name;
    EXPECT_TRUE(fs::exists(at("settings.bin.tmp-notours")));
}

TEST_F(DiskFileTest, AWriteThatFailsLeavesTheOldFileAndNoTemporary) {
    scratch.put("settings.bin", "good");
    const std::string path = at("settings.bin");
    // A disk that takes no more than 4 bytes a file.
    const int status = inChild([&] {
        // By default this signal kills a process that passes its file size limit. Ignored, it lets
        // the write fail with an error that replaceFile can report.
        std::signal(SIGXFSZ, SIG_IGN);
        // The text has 18 bytes, so the write cannot finish within 4. The limit is set in the
        // child only, and the parent can go on writing files.
        const rlimit small{4, 4};
        ::setrlimit(RLIMIT_FSIZE, &small);
        std::string error;
        // Exit status 0 needs both the refusal and the right error text.
        return !replaceFile(path, "a much longer text", {}, &error) && error == "File too large" ? 0 : 1;
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(text("settings.bin"), "good");
    // The folders on the way to the file are not created; the save just fails.
    EXPECT_FALSE(replaceFile(at("no/such/dir/file"), "x"));
    for (const auto& entry : fs::directory_iterator(at("")))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

TEST_F(DiskFileTest, MovingAsideNeverReplacesAndMovesALinkItself) {
    scratch.put("victim", "v");
    fs::create_symlink(at("victim"), at("link"));
    scratch.put("taken", "t");
    // A name already in use makes the move fail and leaves both sides as they were, which is why
    // the same link can still be moved below.
    EXPECT_FALSE(moveFileAside(at("link"), at("taken")));
    EXPECT_EQ(text("taken"), "t");
    EXPECT_TRUE(moveFileAside(at("link"), at("aside")));
    EXPECT_TRUE(fs::is_symlink(at("aside")));
    // symlink_status does not follow links, so a link left behind would be found even if it
    // pointed nowhere.
    EXPECT_FALSE(fs::exists(fs::symlink_status(at("link"))));
    EXPECT_EQ(text("victim"), "v");
}

TEST_F(DiskFileTest, ASecondClaimOnAFolderSeesTheFirst) {
    // The first claim is held by pointer so that it can be dropped while `second` is still alive.
    auto first = std::make_unique<FolderClaim>(at(""));
    EXPECT_FALSE(first->shared());
    FolderClaim second(at(""));
    EXPECT_TRUE(second.shared());
    first.reset();
    // `second` still exists here, yet a new claim finds the folder free: a claim that came up as
    // shared does not hold the folder against later ones.
    EXPECT_FALSE(FolderClaim(at("")).shared());  // the first copy has quit
}

}  // namespace
