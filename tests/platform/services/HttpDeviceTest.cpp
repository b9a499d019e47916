// HTTP completions arrive on the frame thread; device facts are filled in.
#include <gtest/gtest.h>

#include <thread>

#include "platform/EngineFixture.h"

using namespace plat;

class HttpTest : public EngineFixture {
protected:
    // Steps frames until no request is pending (or about five seconds pass).
    void settle() {
        // 500 rounds of 10 ms make the five seconds. The sleep gives the requests time to finish,
        // and the step lets their callbacks run on this thread. If time runs out the loop just
        // ends, and the checks on `done` after it fail.
        for (int i = 0; i < 500 && engine->http().pending() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine->step();
        }
    }
};

TEST_F(HttpTest, FailuresCompleteOnTheFrameThread) {
    std::vector<HttpResponse> done;
    const auto frameThread = std::this_thread::get_id();
    // The thread check sits inside the callback, because that is the only place where the
    // delivering thread can be seen.
    auto record = [&](const HttpResponse& r) {
        EXPECT_EQ(std::this_thread::get_id(), frameThread);
        done.push_back(r);
    };
    engine->http().get("http://127.0.0.1:1/nothing-listens-here", 2, record);
    engine->http().get("file:///etc/hostname", 2, record);  // only web addresses
    // The refused file address counts as pending as well: it fails through the same later callback
    // and not inside get().
    EXPECT_EQ(engine->http().pending(), 2);
    EXPECT_TRUE(done.empty());  // never delivered inside get()
    settle();
    ASSERT_EQ(done.size(), 2u);
    for (const auto& r : done) {
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.empty());
    }
}

TEST_F(HttpTest, HeadlessRunsReachNoOutsideHost) {
    std::vector<HttpResponse> done;
    engine->http().get("https://errors.tallowreed.example/xp/errorhandler.php?e=x", 2,
                        [&](const HttpResponse& r) { done.push_back(r); });
    settle();
    // The blocked request still completes, exactly once, and its error text names the limit to
    // this machine.
    ASSERT_EQ(done.size(), 1u);
    EXPECT_FALSE(done[0].ok);
    EXPECT_NE(done[0].error.find("this machine"), std::string::npos) << done[0].error;
}

TEST_F(HttpTest, DeviceFactsAreKnown) {
    const DeviceInfo& d = engine->device();
    EXPECT_FALSE(d.platformName.empty());
    EXPECT_FALSE(d.architecture.empty());
    EXPECT_FALSE(d.model.empty());
    EXPECT_FALSE(d.isSimulator);
    EXPECT_EQ(d.targetStore, "none");
    // A low bound that catches a zero or a value in the wrong unit without depending on the
    // machine.
    EXPECT_GT(memoryInUseKB(), 100);
}
