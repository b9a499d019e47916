/*
 * Runs HTTP GETs one at a time on a worker thread and hands each result back on the thread that
 * calls dispatchCompletions. A request goes from queue_ through perform and performOnce into
 * done_, and its callback runs from dispatchCompletions. Both containers are guarded by mutex_,
 * while the counters and flags are atomics that are read without it. During a transfer libcurl
 * calls the free functions below, which share one Transfer living on the stack of performOnce.
 * Destroying the object ends the worker, and requests not yet dispatched then never call back.
 */
#include "platform/services/CurlHttp.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cmath>
#include <cstring>

namespace plat {
namespace {

std::once_flag curlInit;
std::atomic<int> g_lookups{0};

bool mayTryLocally(const std::string& url);

// Handed to libcurl's callbacks as their user pointer, so it must outlive curl_easy_perform. The
// flags capped and refusedAddress tell performOnce afterwards why a callback ended the transfer;
// stopping points at a flag that another thread may set.
struct Transfer {
    std::string body;
    bool capped = false;
    const std::atomic<bool>* stopping = nullptr;
    bool loopbackOnly = false;
    bool refusedAddress = false;
    CURL* curl = nullptr;
};

// Counts the lookups of names (not of "localhost" or an address), by the
// address the transfer is about to reach (a redirect's, when followed).
int countLookup(void*, void*, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    char* url = nullptr;
    if (curl_easy_getinfo(t.curl, CURLINFO_EFFECTIVE_URL, &url) == CURLE_OK && url && !mayTryLocally(url)) ++g_lookups;
    // Zero lets the lookup go on; another value would fail the transfer.
    return 0;
}

// Keeps up to kMaxBodyBytes; past that the transfer is ended, since the
// rest would only be thrown away.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const size_t n = size * count;
    // Cannot wrap below zero, since the body never grows past the limit. With 4000 bytes held and
    // 200 arriving, room is 96: those 96 are kept and the transfer ends. A body of exactly 4096
    // bytes is not capped.
    const size_t room = CurlHttp::kMaxBodyBytes - t.body.size();
    t.body.append(data, std::min(n, room));
    if (n > room) {
        t.capped = true;
        // Returning fewer bytes than were offered makes libcurl stop with CURLE_WRITE_ERROR, which
        // performOnce accepts when capped is set.
        return 0;
    }
    return n;
}

int abortWhenStopping(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Transfer*>(user)->stopping->load() ? 1 : 0;
}

curl_socket_t openSocket(void* user, curlsocktype, curl_sockaddr* address) {
    auto& t = *static_cast<Transfer*>(user);
    // By now the name has been resolved, so this also catches a name that leads to another
    // machine. Libcurl may go on to a further address of the same host, so refusedAddress matters
    // only if the whole transfer fails.
    if (t.loopbackOnly && !CurlHttp::isLoopbackAddress(&address->addr)) {
        t.refusedAddress = true;
        return CURL_SOCKET_BAD;
    }
    return ::socket(address->family, address->socktype, address->protocol);
}

// Headless runs look no name up: only "localhost" and address literals are
// tried, and the address connected to is checked again in openSocket.
bool mayTryLocally(const std::string& url) {
    CURLU* u = curl_url();
    if (!u) return false;
    bool ok = false;
    char* host = nullptr;
    if (curl_url_set(u, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
        curl_url_get(u, CURLUPART_HOST, &host, 0) == CURLUE_OK && host) {
        std::string h(host);
        // The URL parser returns an IPv6 host in brackets, which inet_pton does not accept:
        // "[::1]" becomes "::1".
        if (h.size() > 2 && h.front() == '[' && h.back() == ']') h = h.substr(1, h.size() - 2);
        unsigned char buf[sizeof(in6_addr)];
        ok = h == "localhost" || inet_pton(AF_INET, h.c_str(), buf) == 1 || inet_pton(AF_INET6, h.c_str(), buf) == 1;
    }
    curl_free(host);
    curl_url_cleanup(u);
    return ok;
}

}  // namespace

const char* CurlHttp::redirectProtocols(const std::string& url) {
    const bool https = url.size() >= 8 && strncasecmp(url.c_str(), "https://", 8) == 0;
    return https ? "https" : "http,https";
}

int CurlHttp::lookupsStarted() { return g_lookups.load(); }

bool CurlHttp::isLoopbackAddress(const sockaddr* address) {
    if (!address) return false;
    if (address->sa_family == AF_INET) {
        const auto* in = reinterpret_cast<const sockaddr_in*>(address);
        return (ntohl(in->sin_addr.s_addr) >> 24) == 127;
    }
    if (address->sa_family == AF_INET6) {
        const auto* in6 = reinterpret_cast<const sockaddr_in6*>(address);
        if (IN6_IS_ADDR_LOOPBACK(&in6->sin6_addr)) return true;
        return IN6_IS_ADDR_V4MAPPED(&in6->sin6_addr) && in6->sin6_addr.s6_addr[12] == 127;
    }
    return false;
}

CurlHttp::CurlHttp(ErrorGuard& guard) : guard_(guard) {
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    worker_ = std::thread([this] { work(); });
}

CurlHttp::~CurlHttp() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Set under the mutex so that it cannot fall between the worker's check of the condition
        // and its going to sleep; the wake-up would then be lost and join would hang.
        stopping_ = true;  // a running transfer aborts at its next progress check
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void CurlHttp::get(const std::string& url, double timeoutSeconds, std::function<void(const HttpResponse&)> onDone) {
    auto req = std::make_unique<Request>();
    req->url = url;
    req->timeoutSeconds = timeoutSeconds;
    req->onDone = std::move(onDone);
    // Counted before the request can finish, refused ones included; dispatchCompletions takes it
    // off again.
    ++pending_;
    std::unique_lock<std::mutex> lock(mutex_);
    if (queue_.size() >= kMaxQueued) {
        // finish locks the same mutex. The refusal travels through done_ like any result, so the
        // callback never runs inside get.
        lock.unlock();
        req->response.error = "too many requests waiting";
        finish(std::move(req));
        return;
    }
    queue_.push_back(std::move(req));
    lock.unlock();
    wake_.notify_one();
}

void CurlHttp::work() {
    for (;;) {
        std::unique_ptr<Request> req;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            wake_.wait(lock, [this] { return stopping_.load() || !queue_.empty(); });
            // Stopping wins over requests still waiting, which are dropped unperformed.
            if (stopping_) return;
            req = std::move(queue_.front());
            queue_.pop_front();
        }
        // The mutex is free during the transfer, so get and dispatchCompletions do not wait for
        // the network.
        req->response = perform(req->url, req->timeoutSeconds);
        finish(std::move(req));
    }
}

void CurlHttp::finish(std::unique_ptr<Request> req) {
    std::lock_guard<std::mutex> lock(mutex_);
    done_.push_back(std::move(req));
    // Raised under the same lock as the push, so the reset to zero in dispatchCompletions cannot
    // lose a request.
    ++finished_;
}

// Headless runs follow redirects themselves, so that every hop's host is
// checked before anything is looked up; other runs let the library follow.
HttpResponse CurlHttp::perform(const std::string& url, double timeoutSeconds) {
    constexpr int kMaxRedirects = 5;
    std::string current = url;
    for (int hop = 0;; ++hop) {
        if (loopbackOnly_ && !mayTryLocally(current)) {
            HttpResponse res;
            res.error = "headless runs reach no host but this machine";
            return res;
        }
        std::string next;
        // Without loopbackOnly_ nothing fills next, so the loop ends after one round. The timeout
        // applies to each hop separately.
        HttpResponse res = performOnce(current, timeoutSeconds, loopbackOnly_ ? &next : nullptr);
        if (next.empty() || !res.ok) return res;
        // Hop 0 is the original request, so five redirects are followed and a sixth gives the
        // error.
        if (hop == kMaxRedirects) {
            res = {};
            res.error = "too many redirects";
            return res;
        }
        // Judged by the first address: a chain that began with https fails as soon as a hop names
        // http.
        if (std::string(redirectProtocols(url)) == "https" && strncasecmp(next.c_str(), "https://", 8) != 0) {
            res = {};
            res.error = "a redirect from https to another protocol";
            return res;
        }
        current = next;
    }
}

HttpResponse CurlHttp::performOnce(const std::string& url, double timeoutSeconds, std::string* redirect) {
    HttpResponse res;
    CURL* curl = curl_easy_init();
    if (!curl) {
        res.error = "cannot start a transfer";
        return res;
    }
    Transfer t;
    t.stopping = &stopping_;
    t.loopbackOnly = loopbackOnly_;
    t.curl = curl;
    char errbuf[CURL_ERROR_SIZE] = {};
    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    // Only web addresses; a redirect never from https to plain http.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, redirectProtocols(url));
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, redirect ? 0L : 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 5L);
    // Keeps libcurl from using signals for its timeouts, which would be unsound with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Libcurl takes 0 as no time limit. Rounding up keeps a tiny limit from turning into that:
    // 0.0004 seconds becomes 1 ms.
    long timeoutMs = timeoutSeconds > 0 ? static_cast<long>(std::ceil(timeoutSeconds * 1000)) : 0L;
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, abortWhenStopping);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &t);
    // Progress calls are off by default, and without them abortWhenStopping would never run.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, openSocket);
    curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, &t);
    curl_easy_setopt(curl, CURLOPT_RESOLVER_START_FUNCTION, countLookup);
    curl_easy_setopt(curl, CURLOPT_RESOLVER_START_DATA, &t);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errbuf);
    const CURLcode rc = curl_easy_perform(curl);
    // A capped body still counts as success. So does any HTTP status, 404 included: ok means that
    // an answer came.
    if (rc == CURLE_OK || (rc == CURLE_WRITE_ERROR && t.capped)) {
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        res.ok = true;
        res.status = static_cast<int>(status);
        res.body = std::move(t.body);
        char* location = nullptr;
        // Libcurl gives the redirect's target as an absolute URL and owns the string, so it is
        // copied before the cleanup below.
        if (redirect && status >= 300 && status < 400 &&
            curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location)
            *redirect = location;
    } else if (t.refusedAddress) {
        res.error = "headless runs reach no host but this machine";
    } else {
        res.error = errbuf[0] ? errbuf : curl_easy_strerror(rc);
    }
    curl_easy_cleanup(curl);
    return res;
}

void CurlHttp::dispatchCompletions() {
    if (finished_.load() == 0) return;  // the usual frame: nothing to do
    std::vector<std::unique_ptr<Request>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Swapping the list out lets the callbacks run without the mutex, so they may call get.
        done.swap(done_);
        finished_ = 0;
    }
    for (auto& r : done) {
        // Lowered before the callback, which therefore no longer sees its own request in
        // pending().
        --pending_;
        auto onDone = std::move(r->onDone);
        if (onDone) guard_.run("http", [&] { onDone(r->response); });
    }
}

}  // namespace plat
