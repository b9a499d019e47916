#pragma once
// Runs callbacks so that nothing they throw escapes into the frame loop:
// the message and a stack trace go to the error handler (or stderr) and the
// caller carries on.
#include <exception>
#include <functional>
#include <string>

#include "platform/Events.h"

namespace plat {

class ErrorGuard {
public:
    void setHandler(std::function<void(const ErrorEvent&)> fn) { handler_ = std::move(fn); }

    // Calls f(); returns false when it threw.
    template <class F>
    bool run(const char* where, F&& f) {
        try {
            f();
            return true;
        } catch (const std::exception& e) {
            report(where, e.what());
        } catch (...) {
            report(where, "unknown error");
        }
        return false;
    }

    void report(const char* where, const std::string& message);
    int reported() const { return reported_; }

private:
    std::function<void(const ErrorEvent&)> handler_;
    int reported_ = 0;
    bool reporting_ = false;
};

}  // namespace plat
