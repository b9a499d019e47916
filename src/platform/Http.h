#pragma once
// One HTTP GET with a time-out, run on a background thread; the completion
// is delivered on the frame thread.
#include <functional>
#include <string>

namespace plat {

struct HttpResponse {
    bool ok = false;      // transfer finished (any status)
    int status = 0;
    std::string body;
    std::string error;    // set when !ok
};

class Http {
public:
    virtual ~Http() = default;
    virtual void get(const std::string& url, double timeoutSeconds,
                     std::function<void(const HttpResponse&)> onDone) = 0;
    // Delivers finished requests' callbacks; called once a frame.
    virtual void dispatchCompletions() = 0;
    virtual int pending() const = 0;
};

}  // namespace plat
