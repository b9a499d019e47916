#pragma once
// The studio's other games: the promo table (read from the banner folder's
// promo.json, in its order) and the title popper made from it.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "promo/AdSpec.h"
#include "promo/TitlePopper.h"

namespace plat {
class Random;
}

class Promo {
public:
    static constexpr const char* TABLE_FILE = "promo/hads/promo.json";

    // The table from the assets; empty (and traced) when it cannot be read.
    Promo();
    explicit Promo(std::vector<AdSpec> specs) : adSpecs_(std::move(specs)) {}

    // Rows of a promo.json text; rows without an id or a banner are left out.
    // A row without its own link opens storePagePrefix followed by its id.
    static std::vector<AdSpec> parse(std::string_view json, const std::string& storePagePrefix);
    // The store page of the studio's games, from the build configuration.
    static std::string storePagePrefix();

    const std::vector<AdSpec>& adSpecs() const { return adSpecs_; }
    // One row, each with the same chance; nullptr for an empty table.
    const AdSpec* selectOneAdSpecRandomly(plat::Random& random) const;
    const AdSpec* selectOneAdSpecRandomly() const;

    // A popper inside `group` (the stage when nullptr), out of sight below
    // the screen; nullptr for an empty table.
    std::unique_ptr<TitlePopper> createTitlePopper(plat::Group* group, TitlePopper::Callback callback) const;

private:
    std::vector<AdSpec> adSpecs_;
};
