#include "platform/services/FolderClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <random>

namespace plat {

namespace {

bool lockNow(int fd) {
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if (errno != EINTR) return false;
    }
    return true;
}

[[maybe_unused]] std::string newId() {
    std::random_device rd;
    const std::uint64_t n = (static_cast<std::uint64_t>(rd()) << 32) ^ rd() ^ static_cast<std::uint64_t>(::getpid());
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(n));
    return text;
}

bool plainId(const std::string& id) {
    if (id.empty() || id.size() > 32) return false;
    for (char c : id)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

}  // namespace

FolderClaim::FolderClaim(const std::string& dir) : dir_(dir) {
    if (dir.empty()) return;
    if (dir_.back() != '/') dir_ += '/';
    fd_ = ::open((dir_ + ".instance.lock").c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ >= 0 && !lockNow(fd_)) shared_ = errno == EWOULDBLOCK;
#ifndef __EMSCRIPTEN__
    // A page has no locks another tab would see, and a lock file left by
    // every visit would pile up in the stored folder: no name there.
    const std::string id = newId();
    ownFd_ = ::open(lockPath(id).c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (ownFd_ >= 0 && lockNow(ownFd_)) id_ = id;
#endif
}

FolderClaim::~FolderClaim() {
    if (ownFd_ >= 0) {
        if (!id_.empty()) ::unlink(lockPath(id_).c_str());
        ::close(ownFd_);
    }
    if (fd_ >= 0) ::close(fd_);
}

std::string FolderClaim::lockPath(const std::string& id) const { return dir_ + ".copy-" + id + ".lock"; }

bool FolderClaim::running(const std::string& id) const {
    if (id.empty() || !plainId(id)) return false;
    if (id == id_) return true;
    const int fd = ::open(lockPath(id).c_str(), O_RDWR | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;  // no lock: that copy is gone
    const bool free = lockNow(fd);
    if (free) ::unlink(lockPath(id).c_str());  // left by a copy that was killed
    ::close(fd);
    return !free;
}

}  // namespace plat
