// settings.bin between processes: two copies saving at once while a third
// reads, and saves cut short by a real kill -9 at random moments.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <sstream>
#include <thread>

#include "core/TestFiles.h"
#include "core/UserData.h"
#include "platform/services/LocalFiles.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

const std::vector<std::string> kBoards{"triangle15_12345", "xhourglass10", "rect12"};

int fromEnv(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// A settings record of the right shape: every member of the record, the
// boards' statistics as lists of five.
bool rightShape(const json& j) {
    static const std::vector<std::string> keys{
        "appName",      "saveVersion",   "launchCount",   "playCountPersist", "playCount",           "overCount",
        "gdprConsent",  "hasRated",      "rateApp",       "wantMusic",        "wantSound",           "wantOnline",
        "hasSeenHelp",  "lastSpinTime",  "layout",        "scrolly",          "starthole",           "backgroundTint",
        "backgroundTintIndex", "darkTheme", "pegSet", "wantDrawHelp", "wantDrawTime", "wantDrawMoves", "wantDrawStars", "wantDrawNums",
        "wantPractice", "achieves",      "stats",         "daily"};
    if (!j.is_object() || j.size() != keys.size()) return false;
    for (const std::string& k : keys)
        if (!j.contains(k)) return false;
    const json& stats = j["stats"];
    if (!stats.is_object() || stats.size() != kBoards.size()) return false;
    for (const std::string& b : kBoards)
        if (!stats.contains(b) || !stats[b].is_array() || stats[b].size() != 5) return false;
    return j["playCountPersist"].is_number_integer();
}

// The file as any outside reader sees it; null when it is not JSON.
json readPlain(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return json::value_t::discarded;
    std::stringstream text;
    text << in.rdbuf();
    return json::parse(text.str(), nullptr, false);
}

struct StorageRaceTest : ::testing::Test {
    TestFiles scratch;
    std::string dir = scratch.path("docs", plat::BaseDir::Documents);
    std::string file = dir + "/settings.bin";

    void SetUp() override { fs::create_directories(dir); }

    // Forks a copy of the game's store that runs `body` and never returns;
    // its private temporary folder lies in the scratch folder, so a killed
    // copy leaves nothing behind outside it.
    template <class Body>
    pid_t spawn(Body body) {
        const pid_t pid = ::fork();
        if (pid != 0) return pid;
        ::setenv("TMPDIR", scratch.path("", plat::BaseDir::Documents).c_str(), 1);
        plat::LocalFiles files(dir, dir);
        UserData usr(&files);
        usr.createDefaults(UserData::makeDefaults(kBoards));
        ::_exit(body(usr));
    }
};

// VELLORA_RACE_SAVES=N makes it a soak (scripts/soak-storage.sh).
TEST_F(StorageRaceTest, TwoCopiesSavingNeverShowAReaderAHalfFile) {
    const int kSaves = fromEnv("VELLORA_RACE_SAVES", 300);
    pid_t writers[2];
    for (int w = 0; w < 2; ++w) {
        writers[w] = spawn([w, kSaves](UserData& usr) {
            usr.init();
            usr.data->playCount = w;  // which copy wrote it
            for (int i = 1; i <= kSaves; ++i) {
                usr.data->playCountPersist = i;
                if (!usr.save()) return 1;
            }
            return 0;
        });
    }
    int reads = 0, bad = 0, running = 2;
    int status[2] = {-1, -1};
    while (running > 0) {
        for (const std::string& path : {file, file + ".bak"}) {
            if (!fs::exists(path)) continue;
            ++reads;
            if (!rightShape(readPlain(path))) ++bad;
        }
        for (int w = 0; w < 2; ++w) {
            if (writers[w] > 0 && ::waitpid(writers[w], &status[w], WNOHANG) == writers[w]) {
                writers[w] = 0;
                --running;
            }
        }
    }
    for (int s : status) EXPECT_TRUE(WIFEXITED(s) && WEXITSTATUS(s) == 0);  // every save went through
    std::cout << "reads: " << reads << ", not whole: " << bad << "\n";
    EXPECT_GT(reads, 100);
    EXPECT_EQ(bad, 0);
    const json last = readPlain(file);
    ASSERT_TRUE(rightShape(last));
    EXPECT_EQ(last["playCountPersist"], kSaves);  // the last complete save wins
}

// VELLORA_KILL_ROUNDS=N makes it a soak (scripts/soak-storage.sh).
TEST_F(StorageRaceTest, AKilledSaveLeavesTheLastFileOrTheOneBefore) {
    const int rounds = fromEnv("VELLORA_KILL_ROUNDS", 300);
    std::mt19937 gen(fromEnv("VELLORA_KILL_SEED", 20261224));
    std::uniform_int_distribution<int> delayUs(0, 60000);  // a save takes some milliseconds
    long saves = 0;
    int lost = 0, notWhole = 0, killed = 0;
    int inFile = 0;  // playCountPersist in settings.bin before the round
    for (int round = 0; round < rounds; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const pid_t child = spawn([&](UserData& usr) {
            ::close(fds[0]);
            usr.loadAtStartUp();
            const int started = usr.data->playCountPersist;  // start-up's save left it as it was
            if (::write(fds[1], &started, sizeof started) != sizeof started) return 1;
            for (;;) {  // each completed save reports its number
                ++usr.data->playCountPersist;
                if (!usr.save()) return 1;
                const int n = usr.data->playCountPersist;
                if (::write(fds[1], &n, sizeof n) != sizeof n) return 1;
            }
        });
        ::close(fds[1]);
        // Every other round lets start-up finish first, so the kill falls in
        // the save loop however slow the build; the others may cut start-up's
        // own save.
        int n = 0, last = inFile;
        const long savesBefore = saves;
        if (round % 2 == 0 && ::read(fds[0], &n, sizeof n) == sizeof n) {
            last = n;
            ++saves;
        }
        std::this_thread::sleep_for(std::chrono::microseconds(delayUs(gen)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        killed += WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        while (::read(fds[0], &n, sizeof n) == sizeof n) {  // start-up's save, then the loop's
            last = n;
            ++saves;
        }
        ::close(fds[0]);

        if (!fs::exists(file) && saves == savesBefore) continue;  // killed before any save at all
        const json now = readPlain(file), before = readPlain(file + ".bak");
        if (!rightShape(now) || (fs::exists(file + ".bak") && !rightShape(before))) {
            ++notWhole;
            continue;
        }
        const int value = now["playCountPersist"];
        // The last reported save, or the one after it when the kill came
        // between its rename and its report.
        if (value != last && value != last + 1) ++lost;
        if (fs::exists(file + ".bak")) {
            const int previous = before["playCountPersist"];
            if (previous != value && previous != value - 1) ++lost;
        }
        inFile = value;
    }
    std::cout << "kills: " << killed << ", saves: " << saves << ", lost: " << lost << ", not whole: " << notWhole
              << "\n";
    EXPECT_EQ(lost, 0);
    EXPECT_EQ(notWhole, 0);
    EXPECT_GT(saves, rounds / 2);  // at least the start-up saves of the rounds that waited
    EXPECT_EQ(killed, rounds);  // every kill met a saver still at work
    int leftovers = 0;
    for (const auto& entry : fs::directory_iterator(dir))
        leftovers += entry.path().filename().string().find(".tmp-") != std::string::npos;
    EXPECT_LE(leftovers, 2);  // only the last kill's; each save clears earlier ones
}

}  // namespace
