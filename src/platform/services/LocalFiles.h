#pragma once
// Files on the local disk: the documents directory, a private temporary
// directory for this run (removed at exit) and the asset directory. Writes
// go through DiskFile's safe replace; the documents directory is claimed
// for as long as this object lives.
#include <string>

#include "platform/Files.h"
#include "platform/services/FolderClaim.h"

namespace plat {

class LocalFiles : public Files {
public:
    // documentsDir and resourceDir are made when missing. The temporary
    // directory is created fresh under the system's temporary directory.
    LocalFiles(std::string documentsDir, std::string resourceDir);
    ~LocalFiles() override;
    LocalFiles(const LocalFiles&) = delete;
    LocalFiles& operator=(const LocalFiles&) = delete;

    std::string path(const std::string& name, BaseDir dir) const override;
    std::optional<std::string> read(const std::string& fullPath) const override;
    bool write(const std::string& fullPath, const std::string& data) override;
    bool exists(const std::string& fullPath) const override;
    bool remove(const std::string& fullPath) override;
    ReadResult readStored(const std::string& fullPath, std::size_t maxBytes) const override;
    bool writeKeepingPrevious(const std::string& fullPath, const std::string& data,
                              const std::string& previousPath) override;
    bool moveAside(const std::string& fullPath, const std::string& newPath) override;
    bool documentsShared() const override { return claim_.shared(); }

    const std::string& temporaryDir() const { return temporary_; }

private:
    bool replace(const std::string& fullPath, const std::string& data, const std::string& previousPath);

    std::string documents_, temporary_, resources_;
    FolderClaim claim_;
};

}  // namespace plat
