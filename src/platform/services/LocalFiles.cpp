/*
 * Maps names to full paths under three base directories and reads, replaces, moves and removes
 * files there. Construction settles the directories first, then claims the documents one; path()
 * builds the full paths that the other methods take. Writes and bounded reads are handed to
 * DiskFile, whose error texts are printed here or passed back. update() joins reading, deciding
 * and writing under one lock, and remembers in lockOverdue_ that a wait for it once ran out.
 */
#include "platform/services/LocalFiles.h"

#include "platform/services/DiskFile.h"

#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plat {
namespace fs = std::filesystem;

namespace {

// An empty name stays empty, since adding a slash would turn it into the root directory; "saves"
// becomes "saves/" and "saves/" is kept.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string makeTempDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "vellora-XXXXXX").string();
    // mkdtemp overwrites the six X's in place, so afterwards pattern holds the real directory
    // name.
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot create a temporary directory under %s: %s\n", base.c_str(),
                     std::strerror(errno));
        return withSlash(base.string());
    }
    return withSlash(pattern);
}

// Makes the directory when missing and gives it back, for the claim.
const std::string& makeDocumentsDir(const std::string& dir) {
    std::error_code ec;
    if (!dir.empty()) fs::create_directories(dir, ec);
    if (ec) std::fprintf(stderr, "cannot create the documents directory %s: %s\n", dir.c_str(), ec.message().c_str());
    return dir;
}

}  // namespace

// Members are initialised in their declared order, so claim_ must stay declared after documents_:
// its lock file can only be created once that directory exists.
LocalFiles::LocalFiles(std::string documentsDir, std::string resourceDir)
    : documents_(withSlash(std::move(documentsDir))),
      temporary_(makeTempDir()),
      resources_(withSlash(std::move(resourceDir))),
      claim_(makeDocumentsDir(documents_)) {}

// If makeTempDir fell back to the shared base directory, the name test keeps that from being
// deleted with everything in it.
LocalFiles::~LocalFiles() {
    // Only the directory this run made is removed.
    if (temporary_.find("/vellora-") != std::string::npos) {
        std::error_code ec;
        fs::remove_all(temporary_, ec);
    }
}

std::string LocalFiles::path(const std::string& name, BaseDir dir) const {
    switch (dir) {
        case BaseDir::Documents: return documents_ + name;
        case BaseDir::Temporary: return temporary_ + name;
        case BaseDir::Resource: return resources_ + name;
    }
    return name;
}

// An empty file gives an empty string; nullopt means that it could not be opened or read.
std::optional<std::string> LocalFiles::read(const std::string& fullPath) const {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

bool LocalFiles::write(const std::string& fullPath, const std::string& data) { return replace(fullPath, data, {}); }

bool LocalFiles::writeKeepingPrevious(const std::string& fullPath, const std::string& data,
                                      const std::string& previousPath) {
    return replace(fullPath, data, previousPath);
}

bool LocalFiles::replace(const std::string& fullPath, const std::string& data, const std::string& previousPath) {
    std::string error;
    if (replaceFile(fullPath, data, {.keepPreviousAs = previousPath}, &error)) return true;
    std::fprintf(stderr, "cannot write %s: %s\n", fullPath.c_str(), error.c_str());  // the old file stays as it was
    return false;
}

ReadResult LocalFiles::readStored(const std::string& fullPath, std::size_t maxBytes) const {
    return readRegularFile(fullPath, maxBytes);
}

bool LocalFiles::moveAside(const std::string& fullPath, const std::string& newPath) {
    std::string error;
    // The reason comes back only as text, so a taken name is recognised by comparing it with the
    // system's wording for EEXIST.
    if (moveFileAside(fullPath, newPath, &error)) return true;
    // A taken name is the caller's to answer (it tries another).
    if (error != std::strerror(EEXIST))
        std::fprintf(stderr, "cannot move %s aside: %s\n", fullPath.c_str(), error.c_str());
    return false;
}

bool LocalFiles::update(const std::string& fullPath, std::size_t maxBytes,
                        const std::function<FileChange(const ReadResult&)>& change, const std::string& previousPath,
                        std::string* error) {
    using std::chrono::milliseconds;
    // The first wait is up to 250 ms in the kernel's queue. Once one has run out, later calls nap
    // for at most 100 ms, and exchange() lets the message print just once.
    const bool overdue = lockOverdue_.load();
    FileLock lock(fullPath, overdue ? milliseconds(100) : milliseconds(250), !overdue);
    if (lock.busy() && !lockOverdue_.exchange(true))
        std::fprintf(stderr, "saving %s without its lock from now on: another copy holds it too long\n",
                     fullPath.c_str());
    // The file is read after the wait for the lock, so change() decides on what the previous
    // holder saved. An error from it skips both the write and the removal.
    const FileChange c = change(readRegularFile(fullPath, maxBytes));
    std::string why = c.error;
    if (why.empty() && c.kind == FileChange::Kind::Write)
        replaceFile(fullPath, c.text, {.keepPreviousAs = previousPath, .locked = true, .othersSaving = lock.busy()}, &why);
    if (why.empty() && c.kind == FileChange::Kind::Remove) {
        std::error_code ec;
        // A file that is already missing sets no error, so removing it counts as success.
        fs::remove(fullPath, ec);
        if (ec) why = ec.message();
    }
    if (!why.empty() && error) *error = why;
    return why.empty();
}

bool LocalFiles::exists(const std::string& fullPath) const {
    std::error_code ec;
    return fs::is_regular_file(fullPath, ec);
}

// False means either that nothing was there or that the removal failed.
bool LocalFiles::remove(const std::string& fullPath) {
    std::error_code ec;
    return fs::remove(fullPath, ec);
}

}  // namespace plat
