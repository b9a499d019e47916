#pragma once
// A running copy's claim on a data folder: an advisory lock on a file in it,
// held for the claim's life. A second copy on the same folder finds the
// lock taken and can say so.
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

private:
    int fd_ = -1;
    bool shared_ = false;
};

}  // namespace plat
