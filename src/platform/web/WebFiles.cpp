/*
 * Hands each file change to LocalFiles and, once that reports success, asks the page to copy the
 * documents folder to IndexedDB. The returned result speaks for the local step alone, since the
 * flush reports nothing back.
 */
#include "platform/web/WebFiles.h"

#include "platform/web/WebJs.h"

namespace plat {

void flushDocuments() { js_flush_documents(); }

bool WebFiles::write(const std::string& fullPath, const std::string& data) {
    bool ok = LocalFiles::write(fullPath, data);
    if (ok) flushDocuments();
    return ok;
}

bool WebFiles::remove(const std::string& fullPath) {
    bool ok = LocalFiles::remove(fullPath);
    if (ok) flushDocuments();
    return ok;
}

bool WebFiles::writeKeepingPrevious(const std::string& fullPath, const std::string& data,
                                    const std::string& previousPath) {
    bool ok = LocalFiles::writeKeepingPrevious(fullPath, data, previousPath);
    if (ok) flushDocuments();
    return ok;
}

bool WebFiles::moveAside(const std::string& fullPath, const std::string& newPath) {
    bool ok = LocalFiles::moveAside(fullPath, newPath);
    if (ok) flushDocuments();
    return ok;
}

bool WebFiles::update(const std::string& fullPath, std::size_t maxBytes,
                      const std::function<FileChange(const ReadResult&)>& change, const std::string& previousPath,
                      std::string* error) {
    bool changed = false;
    bool ok = LocalFiles::update(
        fullPath, maxBytes,
        [&](const ReadResult& read) {
            FileChange c = change(read);
            // The caller's decision is noted on its way through: a Keep changes nothing on disk,
            // so an update that only reads costs no IndexedDB copy. The flag starts false, so no
            // flush follows either if this callback is not run.
            changed = c.kind != FileChange::Kind::Keep;
            return c;
        },
        previousPath, error);
    if (ok && changed) flushDocuments();
    return ok;
}

}  // namespace plat
