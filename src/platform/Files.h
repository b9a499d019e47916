#pragma once
// Files in the per-user documents directory and the temporary directory,
// read and written whole.
#include <cstddef>
#include <functional>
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

// What an update makes of a stored file (see Files::update).
struct FileChange {
    enum class Kind { Keep, Write, Remove } kind = Kind::Keep;
    std::string text;    // the new contents for Write
    std::string error;   // Keep because of a fault: the update fails with this
    static FileChange keep() { return {}; }
    static FileChange write(std::string text) { return {Kind::Write, std::move(text), {}}; }
    static FileChange remove() { return {Kind::Remove, {}, {}}; }
    static FileChange fail(std::string why) { return {Kind::Keep, {}, std::move(why)}; }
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
    // directory (their saves then take turns and are merged).
    virtual bool documentsShared() const { return false; }

    // Reads a stored file and replaces or removes it as `change` decides
    // from what it read, under the file's lock where the back end has one,
    // so that no other copy's save comes between the read and the write.
    // `maxBytes` as for readStored; a written file keeps the one it replaces
    // as previousPath when that is not empty. False with `error` set when
    // the change failed or could not be made.
    virtual bool update(const std::string& fullPath, std::size_t maxBytes,
                        const std::function<FileChange(const ReadResult&)>& change, const std::string& previousPath,
                        std::string* error);
    // This running copy's name among the copies on the documents directory,
    // and whether the copy of a name is still running. Back ends where only
    // one copy can run name none, and no other copy runs.
    virtual std::string copyId() const { return {}; }
    virtual bool copyRunning(const std::string& id) const { return !id.empty() && id == copyId(); }
};

}  // namespace plat
