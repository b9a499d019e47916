#pragma once
// Files in the browser: the documents directory is an IndexedDB-backed
// folder that the page loads before the game starts. Every write goes through
// a temporary file and a rename like on the desktop, then the folder is
// flushed to IndexedDB in one transaction, so the stored copy is always either
// the old file or the new one, never a part of it.
#include "platform/services/LocalFiles.h"

namespace plat {

class WebFiles : public LocalFiles {
public:
    using LocalFiles::LocalFiles;
    bool write(const std::string& fullPath, const std::string& data) override;
    bool remove(const std::string& fullPath) override;
    bool writeKeepingPrevious(const std::string& fullPath, const std::string& data,
                              const std::string& previousPath) override;
    bool moveAside(const std::string& fullPath, const std::string& newPath) override;
    bool update(const std::string& fullPath, std::size_t maxBytes,
                const std::function<FileChange(const ReadResult&)>& change, const std::string& previousPath,
                std::string* error) override;
};

// Asks the page to copy the documents folder to IndexedDB (queued when a copy
// is still running, so the last state always lands).
void flushDocuments();

}  // namespace plat
