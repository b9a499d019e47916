#pragma once
// Reading and replacing one file on a local disk safely, for any file the
// game keeps between runs (settings, a game in progress).
#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/Files.h"

namespace plat {

// Opens without following a link and without blocking on a pipe; only a
// regular file of at most maxBytes is read.
ReadResult readRegularFile(const std::string& path, std::size_t maxBytes);

struct ReplaceOptions {
    // When not empty, the file being replaced stays under this name.
    std::string keepPreviousAs;
    // The caller took the file's lock (a FileLock) already; `othersSaving`
    // says that another copy held it (and may be saving now).
    bool locked = false;
    bool othersSaving = false;
};

// The advisory lock on path + ".lock" that makes saves of one file take
// turns across processes, held while the object lives. It waits at most
// `patience` for another holder; after that the caller goes on without it.
// `queue`: the wait is in the kernel's queue (on a helper thread), which a
// copy saving again and again cannot starve; otherwise short naps, which
// leave nothing behind when the holder never lets go.
class FileLock {
public:
    FileLock(const std::string& target, std::chrono::milliseconds patience, bool queue = true);
    ~FileLock();
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    bool held() const { return held_; }
    // Another process held it longer than the patience.
    bool busy() const { return busy_; }
    // Why it is not held, when it is not.
    const std::string& why() const { return why_; }

private:
    int fd_ = -1;
    bool held_ = false, busy_ = false;
    std::string why_;
};

// Replaces `path` with `data` so that a reader, a crash or a kill at any
// moment finds the old file or the new one, whole. Under an advisory lock on
// path + ".lock" (so two processes take turns and the last complete save
// wins): a temporary file of a unique name beside the target is created
// exclusively, never through a link, written, flushed to disk and renamed
// over the target; temporaries that interrupted saves left behind are
// removed. On failure the old file is untouched, `error` says why and the
// result is false.
bool replaceFile(const std::string& path, std::string_view data, const ReplaceOptions& options = {},
                 std::string* error = nullptr);

// Renames a file of any kind (a link itself) to newPath, never over an
// existing one.
bool moveFileAside(const std::string& path, const std::string& newPath, std::string* error = nullptr);

}  // namespace plat
