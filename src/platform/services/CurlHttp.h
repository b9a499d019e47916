#pragma once
// HTTP GETs with libcurl, each on its own background thread. Finished
// requests wait in a queue until the frame thread collects them.
#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/Http.h"
#include "platform/events/ErrorGuard.h"

namespace plat {

class CurlHttp : public Http {
public:
    explicit CurlHttp(ErrorGuard& guard);
    ~CurlHttp() override;
    CurlHttp(const CurlHttp&) = delete;
    CurlHttp& operator=(const CurlHttp&) = delete;

    void get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) override;
    void dispatchCompletions() override;
    int pending() const override { return pending_.load(); }
    // Headless runs (tests, scripts) reach this machine only: a request for
    // any other host fails at once without touching the network.
    void setLoopbackOnly(bool on) { loopbackOnly_ = on; }

private:
    struct Request {
        std::thread worker;
        std::atomic<bool> finished{false};
        HttpResponse response;
        std::function<void(const HttpResponse&)> onDone;
    };

    void perform(Request& req, const std::string& url, double timeoutSeconds);

    ErrorGuard& guard_;
    std::mutex mutex_;
    std::list<std::unique_ptr<Request>> requests_;
    std::atomic<int> pending_{0};
    std::atomic<int> finished_{0};
    std::atomic<bool> stopping_{false};
    bool loopbackOnly_ = false;
};

}  // namespace plat
