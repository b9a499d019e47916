#include "core/UserData.h"

#include <algorithm>
#include <limits>

#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<UserData> USR;

static void addOne(int& counter) {
    if (counter < std::numeric_limits<int>::max()) ++counter;
}

static plat::Files* engineFiles() {
    plat::Engine* e = plat::engine();
    return e ? &e->files() : nullptr;
}

UserData::UserData(plat::Files* files) : files_(files) {}

UserData::UserData() : UserData(engineFiles()) {}

UserRecord UserData::makeDefaults(const std::vector<std::string>& layoutKeys) {
    UserRecord record;
    for (const std::string& key : layoutKeys) record.stats[key] = StatsRecord{};
    return record;
}

// --- the store --------------------------------------------------------------

void UserData::createDefaults(UserRecord defaults) { defaults_ = std::move(defaults); }

void UserData::init() { data = defaults_; }

void UserData::init(const nlohmann::json& values) {
    UserRecord record = UserRecord::fromJson(values, defaults_);
    repairLayout(record);
    data = std::move(record);
}

std::string UserData::filePath() const {
    return files_ ? files_->path(filename, plat::BaseDir::Documents) : std::string{};
}

bool UserData::load() {
    std::optional<std::string> text = files_ ? files_->read(filePath()) : std::nullopt;
    if (!text) {
        init();
        return false;
    }
    const nlohmann::json stored = nlohmann::json::parse(*text, nullptr, false);
    if (!stored.is_object()) {
        trace(filename + " is not a settings record; using the defaults");
        init();
        return false;
    }
    init(stored);
    return true;
}

bool UserData::save() {
    if (!data) init();
    if (!files_) return false;
    std::string text;
    try {
        text = data->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return false;
    }
    if (!files_->write(filePath(), text)) {
        trace("could not write " + filename);
        return false;
    }
    return true;
}

void UserData::wipe() {
    if (files_) files_->remove(filePath());
}

bool UserData::incLaunchCount() {
    if (!data) return false;
    addOne(data->launchCount);
    return true;
}

int UserData::getPlayCount() const { return data ? data->playCount : 0; }

int UserData::getPlayCountPersist() const { return data ? data->playCountPersist : 0; }

bool UserData::incPlayCount() {
    if (!data) return false;
    addOne(data->playCount);
    addOne(data->playCountPersist);
    return true;
}

// --- game-specific operations -----------------------------------------------

StatsTable UserData::createDefaultStats() const {
    StatsTable table;
    for (const auto& entry : defaults_.stats) table[entry.first] = StatsRecord{};
    return table;
}

bool UserData::isKnownLayout(const std::string& key) const {
    // Before the catalogue is known every key is taken as it is.
    return defaults_.stats.empty() || defaults_.stats.contains(key);
}

void UserData::repairLayout(UserRecord& record) const {
    if (!isKnownLayout(record.layout)) record.layout = defaults_.layout;
}

bool UserData::integrityCheck() {
    if (!data) return false;
    repairLayout(*data);
    // Every board of the catalogue has a record.
    for (const auto& entry : defaults_.stats) {
        if (!data->stats.contains(entry.first)) data->stats[entry.first] = StatsRecord{};
    }
    return true;
}

void UserData::resetProgress() {
    if (!data) return;
    data->playCount = 0;
    data->overCount = 0;
    data->achieves = createDefaultAchieves();
    data->stats = createDefaultStats();
}

void UserData::recordStats(PlayData& p) {
    if (!data) return;
    addOne(data->overCount);
    p.isBestScore = p.isBestMoves = p.isBestTime = false;
    if (!p.didFinish) return;

    StatsRecord& r = data->stats[p.layout];
    addOne(r.games);
    // A practice game is played, but the aids make its result no record.
    if (p.practice) return;
    if (r.bestScore == 0 || p.score < r.bestScore) {
        r.bestScore = p.score;
        r.bestTicks = p.ticks;
        r.bestMoves = p.moves;
        p.isBestScore = p.isBestTime = p.isBestMoves = true;
        r.bestStars = std::max(r.bestStars, p.stars);
    } else if (p.score == r.bestScore) {
        if (r.bestTicks == 0 || p.ticks < r.bestTicks) {
            r.bestTicks = p.ticks;
            p.isBestTime = true;
        }
        if (r.bestMoves == 0 || p.moves < r.bestMoves) {
            r.bestMoves = p.moves;
            p.isBestMoves = true;
        }
        r.bestStars = std::max(r.bestStars, p.stars);
    }
}

void UserData::applyBackgroundTint(plat::DisplayObject& image) const {
    static const std::array<double, 3> kDefaultTint = UserRecord{}.backgroundTint;
    const std::array<double, 3>& tint = data ? data->backgroundTint : kDefaultTint;
    image.fill.r = static_cast<float>(tint[0]);
    image.fill.g = static_cast<float>(tint[1]);
    image.fill.b = static_cast<float>(tint[2]);
}

bool UserData::loadAtStartUp() {
    init();
    const bool loaded = load();
    incLaunchCount();
    integrityCheck();
    save();
    return loaded;
}

void UserData::trace(const std::string& message) {
    if (UTL) UTL->trace("USR", message);
}
