#pragma once
// Files in the per-user documents directory and the temporary directory,
// read and written whole.
#include <cstddef>
#include <optional>
#include <string>

namespace plat {

enum class BaseDir { Documents, Temporary, Resource };

// How reading a stored file went.
enum class ReadStatus {
    Ok,          // `text` holds the whole file
    Missing,     // there is no file of that name
    NotRegular,  // a link, pipe, directory or device: never opened for reading
    TooLarge,    // over the caller's limit: never read whole
    Failed,      // an error that may pass (permission, I/O): the file is left alone
};

struct ReadResult {
    ReadStatus status = ReadStatus::Missing;
    std::string text;    // the contents when Ok
    std::string reason;  // what went wrong otherwise, for the console
};

class Files {
public:
    virtual ~Files() = default;
    // Full path of a file name in a base directory.
    virtual std::string path(const std::string& name, BaseDir dir) const = 0;
    virtual std::optional<std::string> read(const std::string& fullPath) const = 0;
    // Writes a temporary file beside the target and renames it over the
    // target, so the old file stays intact unless the new one is complete.
    virtual bool write(const std::string& fullPath, const std::string& data) = 0;
    virtual bool exists(const std::string& fullPath) const = 0;
    virtual bool remove(const std::string& fullPath) = 0;

    // Reads a file the game stored itself: only a regular file of at most
    // maxBytes is read, and the status tells a missing file from a damaged
    // or unreadable one.
    virtual ReadResult readStored(const std::string& fullPath, std::size_t maxBytes) const;
    // Like write(), and the file it replaces becomes previousPath (when
    // there was one), so the copy before the last save is always at hand.
    virtual bool writeKeepingPrevious(const std::string& fullPath, const std::string& data,
                                      const std::string& previousPath);
    // Moves a file of any kind (a link itself, not its target) to newPath,
    // never over an existing file. False when newPath is taken or the move
    // fails.
    virtual bool moveAside(const std::string& fullPath, const std::string& newPath);
    // Whether another running copy of the game uses the same documents
    // directory (their saves then take turns; the last one wins).
    virtual bool documentsShared() const { return false; }
};

}  // namespace plat
