/*
 * Builds the compound file operations from the four basic ones, read, write, exists and remove, so
 * a back end that supplies only those gets the rest. An update reads through readStored, hands the
 * result to the callback and then carries out its decision. No lock is held between those steps.
 */
#include "platform/Files.h"

namespace plat {

// Plain fallbacks built on the whole-file operations, for back ends that
// have nothing better.

ReadResult Files::readStored(const std::string& fullPath, std::size_t maxBytes) const {
    ReadResult r;
    if (!exists(fullPath)) return r;
    std::optional<std::string> text = read(fullPath);
    // A file that exists but gives no text counts as Failed, not Missing, so a caller can tell it
    // from a first run.
    if (!text) {
        r.status = ReadStatus::Failed;
        r.reason = "cannot be read";
    } else if (text->size() > maxBytes) {
        r.status = ReadStatus::TooLarge;
        r.reason = "too large";
    } else {
        r.status = ReadStatus::Ok;
        r.text = std::move(*text);
    }
    return r;
}

bool Files::writeKeepingPrevious(const std::string& fullPath, const std::string& data,
                                 const std::string& previousPath) {
    if (std::optional<std::string> old = read(fullPath)) write(previousPath, *old);
    return write(fullPath, data);
}

bool Files::moveAside(const std::string& fullPath, const std::string& newPath) {
    if (exists(newPath)) return false;
    std::optional<std::string> text = read(fullPath);
    // The original goes only after its copy is written; a failed write leaves it in place.
    return text && write(newPath, *text) && remove(fullPath);
}

bool Files::update(const std::string& fullPath, std::size_t maxBytes,
                   const std::function<FileChange(const ReadResult&)>& change, const std::string& previousPath,
                   std::string* error) {
    const FileChange c = change(readStored(fullPath, maxBytes));
    bool ok = c.error.empty();
    // Keep without an error touches nothing and succeeds.
    if (ok && c.kind == FileChange::Kind::Write)
        ok = previousPath.empty() ? write(fullPath, c.text) : writeKeepingPrevious(fullPath, c.text, previousPath);
    else if (ok && c.kind == FileChange::Kind::Remove)
        ok = remove(fullPath) || !exists(fullPath);
    if (!ok && error) *error = c.error.empty() ? "cannot be written" : c.error;
    return ok;
}

}  // namespace plat
