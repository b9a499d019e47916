// The HTTP client against a server on this machine: what it keeps of a
// body, where it may go, how many requests it takes on, and which hosts a
// headless run may reach.
#include <gtest/gtest.h>
#include <ifaddrs.h>

#include <thread>

#include "LocalHttpServer.h"
#include "platform/EngineFixture.h"
#include "platform/services/CurlHttp.h"

using namespace plat;

namespace {

class CurlHttpTest : public EngineFixture {
protected:
    std::vector<HttpResponse> done;
    void get(const std::string& url) {
        engine->http().get(url, 10, [this](const HttpResponse& r) { done.push_back(r); });
    }
    void settle() {
        for (int i = 0; i < 1000 && engine->http().pending() > 0; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            engine->step();
        }
    }
};

// This machine's first address that is not a loopback one; empty if none.
std::string outsideAddress() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return {};
    std::string found;
    for (ifaddrs* i = list; i && found.empty(); i = i->ifa_next) {
        if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
        if (CurlHttp::isLoopbackAddress(i->ifa_addr)) continue;
        char text[INET_ADDRSTRLEN] = {};
        inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, text, sizeof text);
        found = text;
    }
    freeifaddrs(list);
    return found;
}

}  // namespace

TEST_F(CurlHttpTest, KeepsOnlyTheFirstFourKilobytesOfABody) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::ok(std::string(8 << 20, 'x')); });
    get(server.url("/big"));
    settle();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_TRUE(done[0].ok) << done[0].error;
    EXPECT_EQ(done[0].status, 200);
    EXPECT_EQ(done[0].body.size(), 4096u);
}

TEST_F(CurlHttpTest, FollowsRedirectsButNeverFromHttpsToHttp) {
    LocalHttpServer server([](const std::string& path) {
        if (path == "/a") return std::string("HTTP/1.1 302 Found\r\nLocation: /b\r\nContent-Length: 0\r\n\r\n");
        return LocalHttpServer::ok("landed on " + path);
    });
    get(server.url("/a"));
    settle();
    ASSERT_EQ(done.size(), 1u);
    EXPECT_EQ(done[0].body, "landed on /b");
    EXPECT_STREQ(CurlHttp::redirectProtocols("https://errors.example/x"), "https");
    EXPECT_STREQ(CurlHttp::redirectProtocols("HTTPS://errors.example/x"), "https");
    EXPECT_STREQ(CurlHttp::redirectProtocols("http://errors.example/x"), "http,https");
}

// One worker takes the requests in turn; past eight waiting, a new one fails
// at once instead of starting another thread.
TEST_F(CurlHttpTest, OneWorkerAndABoundedQueue) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::ok("ok"); });
    server.delay = std::chrono::milliseconds(100);
    for (int i = 0; i < 13; ++i) {
        std::string path = "/r";
        path += std::to_string(i);
        get(server.url(path));
    }
    settle();
    ASSERT_EQ(done.size(), 13u);
    int refused = 0, served = 0;
    for (const auto& r : done) {
        if (!r.ok && r.error == "too many requests waiting") ++refused;
        else if (r.ok && r.body == "ok") ++served;
    }
    // The worker may or may not have taken the first one off the queue yet.
    EXPECT_GE(refused, 4);
    EXPECT_LE(refused, 5);
    EXPECT_EQ(served + refused, 13);
    EXPECT_EQ(server.mostAtOnce(), 1);
}

// A redirect to a name is refused before the name is looked up; one to
// this machine is followed.
TEST_F(CurlHttpTest, HeadlessRunsRefuseARedirectElsewhereWithoutALookup) {
    LocalHttpServer server([](const std::string& path) {
        if (path == "/away") return std::string("HTTP/1.1 302 Found\r\nLocation: http://errors.example/x\r\nContent-Length: 0\r\n\r\n");
        if (path == "/near") return std::string("HTTP/1.1 302 Found\r\nLocation: /here\r\nContent-Length: 0\r\n\r\n");
        return LocalHttpServer::ok("here");
    });
    const int lookups = CurlHttp::lookupsStarted();
    get(server.url("/away", "127.0.0.1"));
    get(server.url("/near", "127.0.0.1"));
    settle();
    ASSERT_EQ(done.size(), 2u);
    EXPECT_FALSE(done[0].ok);
    EXPECT_NE(done[0].error.find("this machine"), std::string::npos) << done[0].error;
    EXPECT_EQ(done[1].body, "here") << done[1].error;
    EXPECT_EQ(CurlHttp::lookupsStarted(), lookups) << "no name was looked up";
    EXPECT_EQ(server.connections(), 3);
}

TEST_F(CurlHttpTest, HeadlessRunsConnectToThisMachineOnlyByAddress) {
    LocalHttpServer server([](const std::string&) { return LocalHttpServer::ok("here"); }, true);
    get(server.url("/", "127.0.0.1.example.net"));  // a name that only starts like a loopback address
    get(server.url("/", "localhost"));
    const std::string outside = outsideAddress();
    if (!outside.empty()) get(server.url("/", outside));  // listened on, but not this machine's loopback
    settle();
    ASSERT_EQ(done.size(), outside.empty() ? 2u : 3u);
    EXPECT_FALSE(done[0].ok);
    EXPECT_NE(done[0].error.find("this machine"), std::string::npos) << done[0].error;
    EXPECT_EQ(done[1].body, "here") << done[1].error;
    if (!outside.empty()) {
        EXPECT_FALSE(done[2].ok) << outside;
        EXPECT_NE(done[2].error.find("this machine"), std::string::npos) << done[2].error;
    }
    EXPECT_EQ(server.connections(), 1);
}
