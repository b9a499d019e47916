#include "platform/services/LocalFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace plat {
namespace fs = std::filesystem;

namespace {

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

std::string makeTempDir() {
    std::error_code ec;
    fs::path base = fs::temp_directory_path(ec);
    if (ec) base = "/tmp";
    std::string pattern = (base / "vellora-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
        std::fprintf(stderr, "cannot create a temporary directory under %s: %s\n", base.c_str(),
                     std::strerror(errno));
        return withSlash(base.string());
    }
    return withSlash(pattern);
}

bool writeAll(int fd, const std::string& data) {
    const char* p = data.data();
    std::size_t left = data.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

void syncDirectoryOf(const std::string& file) {
    std::string dir = fs::path(file).parent_path().string();
    int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

LocalFiles::LocalFiles(std::string documentsDir, std::string resourceDir)
    : documents_(withSlash(std::move(documentsDir))), temporary_(makeTempDir()), resources_(withSlash(std::move(resourceDir))) {
    std::error_code ec;
    if (!documents_.empty()) fs::create_directories(documents_, ec);
    if (ec) std::fprintf(stderr, "cannot create the documents directory %s: %s\n", documents_.c_str(), ec.message().c_str());
}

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

std::optional<std::string> LocalFiles::read(const std::string& fullPath) const {
    std::ifstream in(fullPath, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(ss).str();
}

bool LocalFiles::write(const std::string& fullPath, const std::string& data) {
    const std::string tmp = fullPath + ".tmp";
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "cannot write %s: %s\n", tmp.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data) && ::fsync(fd) == 0;
    int err = errno;
    ok = (::close(fd) == 0) && ok;
    if (ok && std::rename(tmp.c_str(), fullPath.c_str()) == 0) {
        syncDirectoryOf(fullPath);
        return true;
    }
    if (ok) err = errno;
    std::fprintf(stderr, "cannot write %s: %s\n", fullPath.c_str(), std::strerror(err));
    ::unlink(tmp.c_str());  // the old file stays as it was
    return false;
}

bool LocalFiles::exists(const std::string& fullPath) const {
    std::error_code ec;
    return fs::is_regular_file(fullPath, ec);
}

bool LocalFiles::remove(const std::string& fullPath) {
    std::error_code ec;
    return fs::remove(fullPath, ec);
}

}  // namespace plat
