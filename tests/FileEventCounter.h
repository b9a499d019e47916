#pragma once
// Counts what the kernel reports about the files of one folder: the events
// of `counted` on files named `name` (any name when empty). The kernel folds
// an event into an unread one just like it, so to count opens, watch closes
// too: only an open between closes then shows as one.
#include <sys/inotify.h>
#include <unistd.h>

#include <cstdint>
#include <string>

class FileEventCounter {
public:
    FileEventCounter(const std::string& dir, std::uint32_t counted, std::uint32_t watched, std::string name = {})
        : name_(std::move(name)), counted_(counted) {
        fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0) ::inotify_add_watch(fd_, dir.c_str(), counted | watched);
    }
    ~FileEventCounter() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileEventCounter(const FileEventCounter&) = delete;
    FileEventCounter& operator=(const FileEventCounter&) = delete;

    bool ok() const { return fd_ >= 0; }
    int count() {
        alignas(inotify_event) char buf[4096];
        for (ssize_t n; (n = ::read(fd_, buf, sizeof buf)) > 0;) {
            for (char* p = buf; p < buf + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(p);
                if (e->len > 0 && (e->mask & counted_) && (name_.empty() || name_ == e->name)) ++count_;
                p += sizeof(inotify_event) + e->len;
            }
        }
        return count_;
    }

private:
    std::string name_;
    std::uint32_t counted_;
    int fd_ = -1;
    int count_ = 0;
};
