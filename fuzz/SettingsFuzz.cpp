// Fuzzes loading settings.bin: any bytes either give no record or a record
// of the default shape with every value in its range, which then saves and
// loads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/UserRecord.h"

namespace {

const UserRecord& defaults() {
    static const UserRecord d = [] {
        UserRecord r;
        for (const char* key : {"triangle15_12345", "xhourglass10", "rect12"}) r.stats[key] = StatsRecord{};
        return r;
    }();
    return d;
}

void check(bool ok) {
    if (!ok) std::abort();
}

void checkRanges(const UserRecord& r) {
    check(r.launchCount >= 0 && r.playCount >= 0 && r.playCountPersist >= 0 && r.overCount >= 0);
    for (int a : r.achieves) check(a >= 0);
    check(r.stats.size() == defaults().stats.size());
    for (const auto& [key, s] : r.stats) {
        check(defaults().stats.contains(key));
        check(s.games >= 0 && s.bestScore >= 0 && s.bestTicks >= 0 && s.bestMoves >= 0);
        check(s.bestStars >= 0 && s.bestStars <= 3);
    }
    for (double f : r.backgroundTint) check(f >= 0 && f <= 1);
    check(r.backgroundTintIndex >= 1 && r.backgroundTintIndex <= 6);
    check(r.starthole == "default" || r.starthole == "random" || r.starthole == "choose");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > UserRecord::kMaxFileBytes) return 0;  // never read from disk
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<UserRecord> loaded = UserRecord::decode(text, defaults());
    if (!loaded) return 0;
    checkRanges(*loaded);
    // What is saved loads back as it was.
    const std::string saved =
        loaded->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    const std::optional<UserRecord> again = UserRecord::decode(saved, defaults());
    check(again.has_value());
    check(again->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) == saved);
    return 0;
}
