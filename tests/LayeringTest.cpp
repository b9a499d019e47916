// The layers of the source tree point down only: start-up above the
// overlays, the overlays above the screens under them, the screens above the
// promotions they show, those above the puzzle, the puzzle above the
// services, the services above the engine. Every #include of the source tree
// is checked against that order, and SDL is seen by the engine alone.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The folder's rank; a file may include files of its own rank or below.
// Files at the root of src/ (the build configuration) are open to all.
int rankOf(const std::string& relativePath) {
    static const std::map<std::string, int> ranks = {
        {"platform", 0}, {"core", 1}, {"game", 2}, {"promo", 3}, {"scene", 4}, {"dialog", 5}, {"app", 6},
    };
    const auto slash = relativePath.find('/');
    if (slash == std::string::npos) return -1;
    const auto it = ranks.find(relativePath.substr(0, slash));
    return it == ranks.end() ? -1 : it->second;
}

// Where a quoted include leads, relative to src/: beside the including file
// when such a file is there (as the compiler looks first), else from src/;
// "..", "." and doubled slashes resolved, so no spelling escapes its rank.
std::string resolvedInclude(const fs::path& src, const fs::path& includer, const std::string& target) {
    const fs::path beside = (includer.parent_path() / target).lexically_normal();
    const fs::path path = fs::exists(beside) ? beside : (src / target).lexically_normal();
    return path.lexically_relative(src).generic_string();
}

std::vector<std::string> violations() {
    const fs::path src = (fs::path(VELLORA_TEST_DIR) / ".." / "src").lexically_normal();
    const std::regex include(R"(^\s*#\s*include\s*([<"])([^>"]+)[>"])");
    std::vector<std::string> out;
    for (const auto& entry : fs::recursive_directory_iterator(src)) {
        if (!entry.is_regular_file()) continue;
        const std::string ext = entry.path().extension().string();
        if (ext != ".h" && ext != ".cpp") continue;
        const std::string file = fs::relative(entry.path(), src).generic_string();
        const int rank = rankOf(file);
        if (rank < 0) continue;
        std::ifstream in(entry.path());
        for (std::string line; std::getline(in, line);) {
            std::smatch m;
            if (!std::regex_search(line, m, include)) continue;
            const std::string target = m[2];
            if (m[1] == "<") {
                if (rank > 0 && target.rfind("SDL", 0) == 0) out.push_back(file + " includes <" + target + ">");
                continue;
            }
            const int targetRank = rankOf(resolvedInclude(src, entry.path(), target));
            if (targetRank > rank) out.push_back(file + " includes \"" + target + "\"");
        }
    }
    return out;
}

TEST(Layering, IncludesPointDownOnly) {
    const std::vector<std::string> found = violations();
    std::string list;
    for (const std::string& v : found) list += v + "\n";
    EXPECT_TRUE(found.empty()) << list;
}

}  // namespace
