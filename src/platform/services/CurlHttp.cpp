#include "platform/services/CurlHttp.h"

#include <curl/curl.h>

#include <cmath>
#include <mutex>

namespace plat {
namespace {

std::once_flag curlInit;

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<std::atomic<bool>*>(user)->load() ? 1 : 0;
}

// True when the address names this machine (localhost, 127.x.x.x or ::1).
bool isLoopbackUrl(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool loopback = false;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        const std::string h(host);
        loopback = h == "localhost" || h == "[::1]" || h == "::1" || h.rfind("127.", 0) == 0;
    }
    curl_free(host);
    curl_url_cleanup(u);
    return loopback;
}

}  // namespace

CurlHttp::CurlHttp(ErrorGuard& guard) : guard_(guard) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CurlHttp::~CurlHttp() {
    stopping_ = true;  // running transfers abort at their next progress check
    for (auto& r : requests_) {
        if (r->worker.joinable()) r->worker.join();
    }
}

void CurlHttp::get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) {
    auto req = std::make_unique<Request>();
    req->onDone = std::move(onDone);
    Request* raw = req.get();
    ++pending_;
    requests_.push_back(std::move(req));
    raw->worker = std::thread([this, raw, url, timeoutSeconds] { perform(*raw, url, timeoutSeconds); });
}

void CurlHttp::perform(Request& req, const std::string& url, double timeoutSeconds) {
    HttpResponse res;
    const bool refused = loopbackOnly_ && !isLoopbackUrl(url);
    CURL* curl = refused ? nullptr : curl_easy_init();
    if (refused) {
        res.error = "headless runs reach no host but this machine";
    } else if (!curl) {
        res.error = "cannot start a transfer";
    } else {
        char errbuf[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        // Only web addresses, also after redirects.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, loopbackOnly_ ? 0L : 1L);
        curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(std::ceil(timeoutSeconds * 1000)) : 0L;
        curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &res.body);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stopping_);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
        CURLcode rc = curl_easy_perform(curl);
        if (rc == CURLE_OK) {
            long status = 0;
            curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
            res.ok = true;
            res.status = static_cast<int>(status);
        } else {
            res.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
        }
        curl_easy_cleanup(curl);
    }
    std::lock_guard<std::mutex> lock(mutex_);
    req.response = std::move(res);
    req.finished = true;
    ++finished_;
}

void CurlHttp::dispatchCompletions() {
    if (finished_.load() == 0) return;  // the usual frame: nothing to do
    for (auto it = requests_.begin(); it != requests_.end();) {
        Request& r = **it;
        if (!r.finished.load()) {
            ++it;
            continue;
        }
        if (r.worker.joinable()) r.worker.join();
        HttpResponse response;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            response = std::move(r.response);
        }
        auto onDone = std::move(r.onDone);
        it = requests_.erase(it);
        --finished_;
        --pending_;
        if (onDone) guard_.run("http", [&] { onDone(response); });
    }
}

}  // namespace plat
