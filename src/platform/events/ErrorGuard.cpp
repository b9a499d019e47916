#include "platform/events/ErrorGuard.h"

#include <cstdio>

#include "platform/events/StackTrace.h"

namespace plat {

void ErrorGuard::report(const char* where, const std::string& message) {
    ++reported_;
    ErrorEvent ev;
    ev.message = message;
    ev.stackTrace = std::string("in ") + where + "\n" + captureStackTrace(2);
    // An error inside the error handler itself goes to stderr, never back
    // into the handler.
    if (handler_ && !reporting_) {
        reporting_ = true;
        try {
            handler_(ev);
            reporting_ = false;
            return;
        } catch (const std::exception& e) {
            std::fprintf(stderr, "error handler failed: %s\n", e.what());
        } catch (...) {
            std::fprintf(stderr, "error handler failed\n");
        }
        reporting_ = false;
    }
    std::fprintf(stderr, "Unhandled error in %s: %s\n%s", where, message.c_str(), ev.stackTrace.c_str());
}

}  // namespace plat
