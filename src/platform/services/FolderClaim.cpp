/*
 * Takes an exclusive flock on a file in the folder without waiting; the open descriptor is the
 * claim, and closing it gives the claim up.
 */
#include "platform/services/FolderClaim.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

namespace plat {

FolderClaim::FolderClaim(const std::string& dir) {
    if (dir.empty()) return;
    const std::string path = dir + (dir.back() == '/' ? "" : "/") + ".instance.lock";
    fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) return;
    while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
        if (errno == EINTR) continue;
        // Only a lock held elsewhere counts as shared; any other failure leaves the flag false.
        shared_ = errno == EWOULDBLOCK;
        break;
    }
}

FolderClaim::~FolderClaim() {
    if (fd_ >= 0) ::close(fd_);
}

}  // namespace plat
