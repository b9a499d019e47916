// The writer that takes saves off the frame: in order, the newest state of
// a kind replacing an older one that still waits, failures handed back.
#include "platform/SaveWriter.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

struct Log {
    std::mutex mutex;
    std::vector<std::string> done;
    void add(const std::string& s) {
        std::lock_guard<std::mutex> lock(mutex);
        done.push_back(s);
    }
};

TEST(SaveWriterTest, JobsRunInOrderAndTheNewestOfAKindWins) {
    plat::SaveWriter writer(true);
    ASSERT_TRUE(writer.threaded());
    Log log;
    std::atomic<bool> release{false};
    // The first job holds the writer while the rest queue up behind it.
    writer.submit("settings", [&] {
        while (!release) std::this_thread::sleep_for(1ms);
        log.add("s0");
        return std::string();
    });
    while (writer.pending() == 0) std::this_thread::sleep_for(1ms);
    std::this_thread::sleep_for(5ms);
    auto job = [&](std::string name) { return [&log, name] { log.add(name); return std::string(); }; };
    writer.submit("game", job("g1"));
    writer.submit("game", job("g2"));           // replaces g1: nothing else waits after it
    writer.submit("settings", job("s1"), true);
    writer.submit("game", job("g3"));           // s1 waits between: g2 stays, g3 goes after s1
    writer.submit("settings", job("s2"), true); // takes s1's place, before g3
    release = true;
    ASSERT_TRUE(writer.drain(2000ms));
    EXPECT_EQ(log.done, (std::vector<std::string>{"s0", "g2", "s2", "g3"}));
}

TEST(SaveWriterTest, FailuresComeBackOnceAndDrainWaitsAtMostItsLimit) {
    for (bool threaded : {true, false}) {
        SCOPED_TRACE(threaded ? "threaded" : "in place");
        plat::SaveWriter writer(threaded);
        writer.submit("settings", [] { return std::string("disk full"); });
        writer.submit("game", [] { return std::string(); });
        ASSERT_TRUE(writer.drain(2000ms));
        EXPECT_EQ(writer.takeFailures(), std::vector<std::string>{"disk full"});
        EXPECT_TRUE(writer.takeFailures().empty());
        EXPECT_EQ(writer.failures(), 1);
    }
    plat::SaveWriter slow(true);
    slow.submit("settings", [] {
        std::this_thread::sleep_for(300ms);
        return std::string();
    });
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_FALSE(slow.drain(50ms));
    EXPECT_LT(std::chrono::steady_clock::now() - t0, 250ms);
    EXPECT_TRUE(slow.drain(2000ms));
}

}  // namespace
