/*
 * Gives each request a number and keeps its callback under it until the page reports the result
 * through the exported C function. Results queue up there, and callbacks run only from
 * dispatchCompletions.
 */
#include "platform/web/WebHttp.h"

#include <emscripten.h>

#include <cmath>

#include "platform/web/WebJs.h"

namespace plat {
namespace {

WebHttp* g_http = nullptr;


}  // namespace

WebHttp::WebHttp(ErrorGuard& guard) : guard_(guard) { g_http = this; }

WebHttp::~WebHttp() {
    if (g_http == this) g_http = nullptr;
}

void WebHttp::get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) {
    const int id = nextId_++;
    waiting_[id] = std::move(onDone);
    // Rounds up so that a tiny positive timeout, such as 0.0004 s, becomes 1 ms and not 0, the
    // value passed for no positive timeout.
    const int timeoutMs = timeoutSeconds > 0 ? static_cast<int>(std::ceil(timeoutSeconds * 1000)) : 0;
    js_start_fetch(id, url.c_str(), timeoutMs);
}

void WebHttp::finished(int id, int status, std::string body, std::string error) {
    HttpResponse r;
    r.ok = error.empty();
    r.status = status;
    r.body = std::move(body);
    r.error = std::move(error);
    done_.emplace_back(id, std::move(r));
}

void WebHttp::dispatchCompletions() {
    if (done_.empty()) return;
    // Callbacks may lead to new results, so the loop walks a detached queue.
    auto ready = std::move(done_);
    done_.clear();
    for (auto& entry : ready) {
        const HttpResponse& response = entry.second;
        auto it = waiting_.find(entry.first);
        if (it == waiting_.end()) continue;
        auto fn = std::move(it->second);
        // Erased before the call, so pending() no longer counts this request inside its own
        // callback.
        waiting_.erase(it);
        if (fn) guard_.run("http", [&] { fn(response); });
    }
}

}  // namespace plat

extern "C" EMSCRIPTEN_KEEPALIVE void vellora_http_done(int id, int status, const char* body, const char* error) {
    if (plat::g_http) plat::g_http->finished(id, status, body ? body : "", error ? error : "");
}
