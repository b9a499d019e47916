#pragma once
// HTTP GETs through the browser's fetch. The browser runs the transfer; its
// result waits in a queue until the frame thread collects it, as on the
// desktop.
#include <functional>
#include <map>
#include <vector>

#include "platform/Http.h"
#include "platform/events/ErrorGuard.h"

namespace plat {

class WebHttp : public Http {
public:
    explicit WebHttp(ErrorGuard& guard);
    ~WebHttp() override;
    WebHttp(const WebHttp&) = delete;
    WebHttp& operator=(const WebHttp&) = delete;

    void get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) override;
    void dispatchCompletions() override;
    int pending() const override { return static_cast<int>(waiting_.size()); }
    // Kept for the same shape as the desktop client; the browser's own rules
    // (same origin, CORS) already bound what a page can reach.
    void setLoopbackOnly(bool) {}

    // Called by the page when a fetch ends (status 0 and an error on failure).
    void finished(int id, int status, std::string body, std::string error);

private:
    ErrorGuard& guard_;
    int nextId_ = 1;
    std::map<int, std::function<void(const HttpResponse&)>> waiting_;
    std::vector<std::pair<int, HttpResponse>> done_;
};

}  // namespace plat
