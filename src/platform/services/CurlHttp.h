#pragma once
// HTTP GETs with libcurl on one background worker that takes them in turn
// from a queue of bounded length. Finished requests wait until the frame
// thread collects them. Only the first few kilobytes of a body are kept, a
// redirect may not leave https, and headless runs connect to this machine
// only (checked on the address actually connected to, not on the name).
#include <atomic>
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/Http.h"
#include "platform/events/ErrorGuard.h"

struct sockaddr;

namespace plat {

class CurlHttp : public Http {
public:
    static constexpr std::size_t kMaxBodyBytes = 4096;  // kept of a response body
    static constexpr std::size_t kMaxQueued = 8;        // requests waiting for the worker

    explicit CurlHttp(ErrorGuard& guard);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    // Beyond kMaxQueued waiting requests, the new one fails at once.
    void get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) override;
    void dispatchCompletions() override;
    int pending() const override { return pending_.load(); }
    // Headless runs (tests, scripts) reach this machine only: a connection
    // to any other address is refused without sending anything.
    void setLoopbackOnly(bool on) { loopbackOnly_ = on; }

    // The protocols a redirect from `url` may go to: https only from https.
    static const char* redirectProtocols(const std::string& url);
    // 127.0.0.0/8, ::1, and IPv4-mapped 127.x addresses.
    static bool isLoopbackAddress(const sockaddr* address);
    // Name lookups the transfers of this process have started.
    static int lookupsStarted();

private:
    struct Request {
        std::string url;
        double timeoutSeconds = 0;
        std::function<void(const HttpResponse&)> onDone;
        HttpResponse response;
    };

    void work();
    HttpResponse perform(const std::string& url, double timeoutSeconds);
    // One request; with `redirect`, a redirect is not followed but its
    // address given back.
    HttpResponse performOnce(const std::string& url, double timeoutSeconds, std::string* redirect);
    void finish(std::unique_ptr<Request> req);

    ErrorGuard& guard_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::unique_ptr<Request>> queue_;  // waiting for the worker
    std::vector<std::unique_ptr<Request>> done_;  // waiting for the frame thread
    std::atomic<int> pending_{0};
    std::atomic<int> finished_{0};
    std::atomic<bool> stopping_{false};
    std::atomic<bool> loopbackOnly_{false};
    std::thread worker_;  // last: started when everything it uses exists
};

}  // namespace plat
