/*
 * Accepts connections on one thread and gives each its own handler thread, which reads a request,
 * waits, asks the callback for the raw response, sends it and closes. Atomic counters record how
 * many connections came and how many were being handled at once, so a test can check how its
 * client limits them. The callback runs on the handler threads, possibly several at a time, and
 * must cope with that. Destruction stops the accepting first and then waits for the handlers.
 */
#pragma once
// A small HTTP server on a free port of this machine, for tests of the HTTP
// client: each request is answered by `respond(path)` (a whole raw
// response), on its own thread, after an optional delay.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class LocalHttpServer {
public:
    // `anyAddress`: listen on every interface, not only the loopback one.
    explicit LocalHttpServer(std::function<std::string(const std::string& path)> respond, bool anyAddress = false)
        : respond_(std::move(respond)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        int one = 1;
        ::setsockopt(fd_, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(anyAddress ? INADDR_ANY : INADDR_LOOPBACK);
        a.sin_port = 0;  // a free one
        ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a);
        ::listen(fd_, 16);
        // Port 0 made the system choose one, so the real number has to be read back from the
        // socket.
        socklen_t len = sizeof a;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len);
        port_ = ntohs(a.sin_port);
        // Started last, once the socket is listening and the port is known, because the loop uses
        // the socket at once.
        acceptor_ = std::thread([this] { acceptLoop(); });
    }
    ~LocalHttpServer() {
        // The order matters: after the acceptor has ended no handler can be added, so the list can
        // be walked without the lock. The listening socket is closed only when no thread uses it.
        stop_ = true;
        acceptor_.join();
        for (auto& t : handlers_) t.join();
        ::close(fd_);
    }

    int port() const { return port_; }
    std::string url(const std::string& path, const std::string& host = "127.0.0.1") const {
        return "http://" + host + ":" + std::to_string(port_) + path;
    }
    int connections() const { return connections_; }
    int mostAtOnce() const { return mostAtOnce_; }
    // A plain value that the handlers read without a lock, so set it before sending requests.
    std::chrono::milliseconds delay{0};

    static std::string ok(const std::string& body) {
        // The length is counted from the body, so ok("hi") says 2. The close header matches
        // serve(), which answers one request per connection.
        return "HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

private:
    void acceptLoop() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            // Waits at most 20 ms at a time, so the loop soon notices `stop_` even when no client
            // connects.
            if (::poll(&p, 1, 20) <= 0) continue;
            const int c = ::accept(fd_, nullptr, nullptr);
            if (c < 0) continue;
            ++connections_;
            std::lock_guard<std::mutex> lock(mutex_);
            handlers_.emplace_back([this, c] { serve(c); });
        }
    }
    void serve(int c) {
        const int now = ++active_;
        int seen = mostAtOnce_;
        // Raises the maximum without a lock. A failed exchange reloads `seen`, so with `now` 3 and
        // `seen` 2 the loop tries to store 3, and it gives up if another thread has stored 3 or
        // more meanwhile.
        while (now > seen && !mostAtOnce_.compare_exchange_weak(seen, now)) {
        }
        std::string request;
        char buf[2048];
        // A request may come in pieces, so it reads until the blank line that ends the headers. A
        // client that closes early ends the loop too.
        while (request.find("\r\n\r\n") == std::string::npos) {
            const ssize_t n = ::recv(c, buf, sizeof buf, 0);
            if (n <= 0) break;
            request.append(buf, static_cast<size_t>(n));
        }
        // For "GET /a HTTP/1.1" the first space is at 3, so the path starts at 4 and ends before
        // the space at 6, giving "/a". With no space at all, npos + 1 wraps to 0 and the whole
        // text is taken as the path.
        const auto start = request.find(' ') + 1;
        const std::string path = request.substr(start, request.find(' ', start) - start);
        std::this_thread::sleep_for(delay);
        const std::string response = respond_(path);
        // Done before the answer goes out: the client cannot start its next
        // request before this one stops counting.
        --active_;
        for (size_t sent = 0; sent < response.size();) {
            // send() may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client
            // that has hung up into an error result instead of a signal that would end the test
            // process.
            const ssize_t n = ::send(c, response.data() + sent, response.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) break;
            sent += static_cast<size_t>(n);
        }
        ::close(c);
    }

    std::function<std::string(const std::string&)> respond_;
    int fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0}, active_{0}, mostAtOnce_{0};
    std::mutex mutex_;
    std::vector<std::thread> handlers_;
    std::thread acceptor_;
};
