#pragma once
// Files in the per-user documents directory and the temporary directory,
// read and written whole.
#include <optional>
#include <string>

namespace plat {

enum class BaseDir { Documents, Temporary, Resource };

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
};

}  // namespace plat
