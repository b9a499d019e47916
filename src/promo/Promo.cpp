/*
 * Reads the promo table from a JSON asset and hands out random rows of it, as a plain pointer or
 * wrapped in a popper. The rows are kept in one vector and the selectors return pointers into it,
 * so a pointer is good only while its Promo lives.
 */
#include "promo/Promo.h"

#include <nlohmann/json.hpp>

#include "VersionData.h"
#include "core/Utility.h"
#include "platform/Engine.h"

namespace {

void trace(const std::string& message) {
    if (UTL) UTL->trace("PRM", message);
}

std::string text(const nlohmann::json& row, const char* key) {
    auto it = row.find(key);
    // A number or a missing key becomes empty text instead of an exception, so parse() has just
    // one case to test for.
    return it != row.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

Promo::Promo() {
    plat::Engine* e = plat::engine();
    if (!e) return;
    plat::Files& files = e->files();
    auto json = files.read(files.path(TABLE_FILE, plat::BaseDir::Resource));
    if (!json) {
        trace(std::string("missing ") + TABLE_FILE);
        return;
    }
    adSpecs_ = parse(*json, storePagePrefix());
    if (adSpecs_.empty()) trace(std::string(TABLE_FILE) + " holds no usable banner row: no banners are shown");
}

std::string Promo::storePagePrefix() {
    const VersionData ownFacts;  // before start-up has published VER
    // When the reference binds to the local, that is enough, as the result is a new string.
    const VersionData& v = VER ? *VER : ownFacts;
    return v.linkStoreAppBase + v.studioPackagePrefix;
}

std::vector<AdSpec> Promo::parse(std::string_view json, const std::string& storePagePrefix) {
    std::vector<AdSpec> specs;
    // The false turns exceptions off: malformed text gives a discarded value, which is no array,
    // and so ends in the empty result below.
    const nlohmann::json rows = nlohmann::json::parse(json, nullptr, false);
    if (!rows.is_array()) return specs;
    for (const nlohmann::json& row : rows) {
        if (!row.is_object()) continue;
        AdSpec spec{text(row, "id"), text(row, "filename"), text(row, "url"), text(row, "title")};
        if (spec.id.empty() || spec.filename.empty()) continue;
        if (spec.url.empty()) spec.url = storePagePrefix + spec.id;
        specs.push_back(std::move(spec));
    }
    return specs;
}

const AdSpec* Promo::selectOneAdSpecRandomly(plat::Random& random) const {
    if (adSpecs_.empty()) return nullptr;
    const auto n = static_cast<long long>(adSpecs_.size());
    // The draw starts at 1 and indices at 0: with three rows, 1, 2 and 3 become 0, 1 and 2.
    return &adSpecs_[static_cast<std::size_t>(random.integer(1, n) - 1)];
}

const AdSpec* Promo::selectOneAdSpecRandomly() const {
    if (UTL) return selectOneAdSpecRandomly(UTL->random());
    plat::Engine* e = plat::engine();
    return e ? selectOneAdSpecRandomly(e->random()) : nullptr;
}

std::unique_ptr<TitlePopper> Promo::createTitlePopper(plat::Group* group, TitlePopper::Callback callback) const {
    const AdSpec* spec = selectOneAdSpecRandomly();
    if (!spec || !plat::engine()) return nullptr;
    return std::make_unique<TitlePopper>(group, *spec, std::move(callback));
}
