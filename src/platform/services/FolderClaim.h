#pragma once
// A running copy's claim on a data folder: an advisory lock on a file in it,
// held for the claim's life. A second copy on the same folder finds the
// lock taken and can say so. Each copy also holds a lock of its own name
// (.copy-NAME.lock), so that what a copy owns in the folder (a game in
// progress) can be told apart from what a copy that is gone left behind.
#include <string>

namespace plat {

class FolderClaim {
public:
    explicit FolderClaim(const std::string& dir);
    ~FolderClaim();
    FolderClaim(const FolderClaim&) = delete;
    FolderClaim& operator=(const FolderClaim&) = delete;

    // Another process (or another claim in this one) held the folder first.
    bool shared() const { return shared_; }
    // This copy's name; empty when its own lock could not be made.
    const std::string& id() const { return id_; }
    // Whether the copy of that name still holds its lock. The lock file of
    // a copy that is gone is removed.
    bool running(const std::string& id) const;

private:
    std::string lockPath(const std::string& id) const;

    std::string dir_;
    int fd_ = -1;
    bool shared_ = false;
    std::string id_;
    int ownFd_ = -1;
};

}  // namespace plat
