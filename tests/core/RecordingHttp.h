#pragma once
// A plat::Http that sends nothing: it keeps every request, and the test
// finishes them with the response it chooses.
#include <functional>
#include <string>
#include <vector>

#include "platform/Http.h"

class RecordingHttp : public plat::Http {
public:
    struct Request {
        std::string url;
        double timeoutSeconds = 0;
        std::function<void(const plat::HttpResponse&)> onDone;
    };

    void get(const std::string& url, double timeoutSeconds,
             std::function<void(const plat::HttpResponse&)> onDone) override {
        requests.push_back({url, timeoutSeconds, std::move(onDone)});
    }
    void dispatchCompletions() override {}
    int pending() const override { return static_cast<int>(requests.size()); }

    // Delivers a response to request i, as the frame thread would.
    void finish(std::size_t i, const plat::HttpResponse& response) {
        if (i < requests.size() && requests[i].onDone) requests[i].onDone(response);
    }

    std::vector<Request> requests;
};
