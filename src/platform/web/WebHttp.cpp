#include "platform/web/WebHttp.h"

#include <emscripten.h>

#include <cmath>

namespace plat {
namespace {

WebHttp* g_http = nullptr;

// Starts fetch(url) with a time-out; the result comes back through
// vellora_http_done on the page's own thread.
EM_JS(void, startFetch, (int id, const char* url, int timeoutMs), {
    const target = UTF8ToString(url);
    const ctl = typeof AbortController !== 'undefined' ? new AbortController() : null;
    const timer = ctl && timeoutMs > 0 ? setTimeout(() => ctl.abort(), timeoutMs) : null;
    const send = (status, body, error) => {
        if (timer) clearTimeout(timer);
        const b = allocateUTF8(body);
        const e = allocateUTF8(error);
        try { Module._vellora_http_done(id, status, b, e); } finally { _free(b); _free(e); }
    };
    fetch(target, { method: 'GET', signal: ctl ? ctl.signal : undefined, credentials: 'omit', redirect: 'follow' })
        .then(r => r.text().then(t => send(r.status, t, '')))
        .catch(err => send(0, '', err && err.name === 'AbortError' ? 'timed out' : String(err && err.message || err)));
});

}  // namespace

WebHttp::WebHttp(ErrorGuard& guard) : guard_(guard) { g_http = this; }

WebHttp::~WebHttp() {
    if (g_http == this) g_http = nullptr;
}

void WebHttp::get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) {
    const int id = nextId_++;
    waiting_[id] = std::move(onDone);
    const int timeoutMs = timeoutSeconds > 0 ? static_cast<int>(std::ceil(timeoutSeconds * 1000)) : 0;
    startFetch(id, url.c_str(), timeoutMs);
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
    auto ready = std::move(done_);
    done_.clear();
    for (auto& [id, response] : ready) {
        auto it = waiting_.find(id);
        if (it == waiting_.end()) continue;
        auto fn = std::move(it->second);
        waiting_.erase(it);
        if (fn) guard_.run("http", [&] { fn(response); });
    }
}

}  // namespace plat

extern "C" EMSCRIPTEN_KEEPALIVE void vellora_http_done(int id, int status, const char* body, const char* error) {
    if (plat::g_http) plat::g_http->finished(id, status, body ? body : "", error ? error : "");
}
