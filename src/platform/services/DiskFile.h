#pragma once
// Reading and replacing one file on a local disk safely, for any file the
// game keeps between runs (settings, a game in progress).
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
