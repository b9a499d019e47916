#include "platform/services/DiskFile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <system_error>
#include <thread>

namespace plat {

namespace {

constexpr const char* kTempInfix = ".tmp-";
constexpr std::size_t kTempDigits = 16;
// A copy that holds the lock longer than this (stopped in a debugger, say)
// does not stop our save: the unique temporary names keep both files whole.
constexpr auto kLockPatience = std::chrono::seconds(2);

std::string reasonOf(int err) { return std::strerror(err); }

void setError(std::string* error, const std::string& what) {
    if (error) *error = what;
}

std::string dirOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a directory";
    if (S_ISFIFO(mode)) return "a pipe";
    if (S_ISLNK(mode)) return "a link";
    if (S_ISSOCK(mode)) return "a socket";
    return "a device";
}

// The lock of a save made without one of its own caller's.
class SaveLock {
public:
    explicit SaveLock(const std::string& target) : lock_(target, kLockPatience) {
        if (!lock_.held() && !lock_.why().empty())
            std::fprintf(stderr, "saving %s without its lock: %s\n", target.c_str(), lock_.why().c_str());
    }
    bool busy() const { return lock_.busy(); }

private:
    FileLock lock_;
};

std::string uniqueTempName(const std::string& target) {
    static thread_local std::mt19937_64 gen{std::random_device{}() ^ (static_cast<std::uint64_t>(::getpid()) << 32)};
    char digits[kTempDigits + 1];
    std::snprintf(digits, sizeof digits, "%016llx", static_cast<unsigned long long>(gen()));
    return target + kTempInfix + digits;
}

bool isTempOf(const std::string& name, const std::string& base) {
    if (name == base + ".tmp") return true;  // the fixed name earlier versions used
    const std::string prefix = base + kTempInfix;
    if (name.size() != prefix.size() + kTempDigits || name.compare(0, prefix.size(), prefix) != 0) return false;
    for (std::size_t i = prefix.size(); i < name.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(name[i]))) return false;
    return true;
}

// Temporaries of saves that died half way. Called under the lock, when no
// other save of the file can be in progress.
void removeLeftovers(const std::string& dir, const std::string& base, const std::string& keepBase) {
    DIR* d = ::opendir(dir.c_str());
    if (!d) return;
    const int dfd = ::dirfd(d);
    while (dirent* entry = ::readdir(d)) {
        const std::string name = entry->d_name;
        if (isTempOf(name, base) || (!keepBase.empty() && isTempOf(name, keepBase))) ::unlinkat(dfd, name.c_str(), 0);
    }
    ::closedir(d);
}

bool writeAll(int fd, std::string_view data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

// A new file of a unique name beside `target`, written and on disk; its
// name in `tempPath`. False with errno set on failure (nothing left behind).
bool writeTemp(const std::string& target, std::string_view data, std::string& tempPath) {
    int fd = -1;
    for (int attempt = 0; attempt < 8 && fd < 0; ++attempt) {
        tempPath = uniqueTempName(target);
        fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    const int err = errno;
    ok = ::close(fd) == 0 && ok;
    if (!ok) {
        ::unlink(tempPath.c_str());
        errno = err ? err : EIO;
    }
    return ok;
}

void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// The file about to be replaced becomes `keep`: a second name for the same
// data where the file system allows it, else a copy.
bool keepPrevious(const std::string& path, const std::string& keep, std::string* error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return true;  // nothing to keep
    std::string temp = uniqueTempName(keep);
    if (::link(path.c_str(), temp.c_str()) != 0) {
        ReadResult old = readRegularFile(path, static_cast<std::size_t>(st.st_size));
        if (old.status != ReadStatus::Ok || !writeTemp(keep, old.text, temp)) {
            setError(error, "cannot keep the previous file: " + (old.reason.empty() ? reasonOf(errno) : old.reason));
            return false;
        }
    }
    if (::rename(temp.c_str(), keep.c_str()) != 0) {
        setError(error, "cannot keep the previous file: " + reasonOf(errno));
        ::unlink(temp.c_str());
        return false;
    }
    return true;
}

}  // namespace

namespace {

// Waits for the lock in the kernel's queue, where a copy that saves again
// and again cannot keep it from us, for at most `patience`. The wait runs
// on a helper thread with its own handle of the same open file, so that
// giving up is safe: a lock it gets later is dropped as it ends.
bool napUntilLocked(int fd, std::chrono::milliseconds patience) {
    const auto giveUp = std::chrono::steady_clock::now() + patience;
    while (std::chrono::steady_clock::now() < giveUp) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) return true;
        std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
    return false;
}

bool waitForLock(int fd, std::chrono::milliseconds patience) {
    struct Wait {
        std::mutex mutex;
        std::condition_variable done;
        bool finished = false, locked = false;
    };
    const int handle = ::dup(fd);
    if (handle < 0) return false;
    auto wait = std::make_shared<Wait>();
    try {
        std::thread([wait, handle] {
            int r = 0;
            while ((r = ::flock(handle, LOCK_EX)) != 0 && errno == EINTR) {
            }
            {
                std::lock_guard<std::mutex> lock(wait->mutex);
                wait->finished = true;
                wait->locked = r == 0;
            }
            wait->done.notify_all();
            ::close(handle);
        }).detach();
    } catch (const std::system_error&) {
        ::close(handle);
        return napUntilLocked(fd, patience);  // no threads here
    }
    std::unique_lock<std::mutex> lock(wait->mutex);
    return wait->done.wait_for(lock, patience, [&] { return wait->finished; }) && wait->locked;
}

}  // namespace

FileLock::FileLock(const std::string& target, std::chrono::milliseconds patience, bool queue) {
    const std::string lockPath = target + ".lock";
    fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd_ < 0) {
        // No folder: the save itself fails and says why.
        if (errno != ENOENT && errno != ENOTDIR) why_ = reasonOf(errno);
        return;
    }
    int r = 0;
    while ((r = ::flock(fd_, LOCK_EX | LOCK_NB)) != 0 && errno == EINTR) {
    }
    if (r != 0 && errno != EWOULDBLOCK) {
        why_ = reasonOf(errno);
        return;
    }
    if (r != 0 && !(queue ? waitForLock(fd_, patience) : napUntilLocked(fd_, patience))) {
        busy_ = true;
        why_ = "another copy holds it too long";
        return;
    }
    held_ = true;
}

FileLock::~FileLock() {
    if (fd_ >= 0) ::close(fd_);  // closing releases the lock
}

ReadResult readRegularFile(const std::string& path, std::size_t maxBytes) {
    ReadResult r;
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        const int err = errno;
        if (err == ENOENT || err == ENOTDIR) return r;
        r.status = (err == ELOOP || err == ENXIO || err == ENODEV) ? ReadStatus::NotRegular : ReadStatus::Failed;
        r.reason = err == ELOOP ? "a link" : reasonOf(err);
        return r;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0) {
        r.status = ReadStatus::Failed;
        r.reason = reasonOf(errno);
    } else if (!S_ISREG(st.st_mode)) {
        r.status = ReadStatus::NotRegular;
        r.reason = kindOf(st.st_mode);
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        r.status = ReadStatus::TooLarge;
        r.reason = std::to_string(st.st_size) + " bytes";
    } else {
        // One byte past the limit tells a file that grew since fstat.
        const std::size_t cap = maxBytes < SIZE_MAX ? maxBytes + 1 : maxBytes;
        std::string text(std::min(cap, static_cast<std::size_t>(st.st_size) + 1), '\0');
        std::size_t got = 0;
        r.status = ReadStatus::Ok;
        while (got < cap) {
            if (got == text.size()) text.resize(std::min(cap, text.size() * 2));
            const ssize_t n = ::read(fd, text.data() + got, text.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) {
                r.status = ReadStatus::Failed;
                r.reason = reasonOf(errno);
                break;
            }
            if (n == 0) break;
            got += static_cast<std::size_t>(n);
        }
        if (r.status == ReadStatus::Ok && got > maxBytes) {
            r.status = ReadStatus::TooLarge;
            r.reason = "more than " + std::to_string(maxBytes) + " bytes";
        } else if (r.status == ReadStatus::Ok) {
            text.resize(got);
            r.text = std::move(text);
        }
    }
    ::close(fd);
    return r;
}

bool replaceFile(const std::string& path, std::string_view data, const ReplaceOptions& options, std::string* error) {
    const std::string dir = dirOf(path);
    std::optional<SaveLock> lock;
    if (!options.locked) lock.emplace(path);
    // Temporaries are left alone while another copy holds the lock: they
    // may be its save in progress.
    if (!(options.locked ? options.othersSaving : lock->busy()))
        removeLeftovers(dir, baseOf(path), options.keepPreviousAs.empty() ? "" : baseOf(options.keepPreviousAs));

    std::string temp;
    if (!writeTemp(path, data, temp)) {
        setError(error, reasonOf(errno));
        return false;
    }
    if (!options.keepPreviousAs.empty()) {
        std::string why;
        // The new file matters more than the copy of the old one.
        if (!keepPrevious(path, options.keepPreviousAs, &why)) std::fprintf(stderr, "%s: %s\n", path.c_str(), why.c_str());
    }
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        setError(error, reasonOf(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool moveFileAside(const std::string& path, const std::string& newPath, std::string* error) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno == EINVAL || errno == ENOSYS) {
#else
    {
#endif
        // A file system without the no-replace rename: check, then rename.
        struct stat st {};
        if (::lstat(newPath.c_str(), &st) == 0) {
            setError(error, reasonOf(EEXIST));
            return false;
        }
        if (::rename(path.c_str(), newPath.c_str()) == 0) return true;
    }
    setError(error, reasonOf(errno));
    return false;
}

}  // namespace plat
