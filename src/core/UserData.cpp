/*
 * Holds the settings record in memory and moves it to and from one file with a backup beside it.
 * createDefaults() has to come before loading, since init(), decoding and the repair of the chosen
 * board all draw on those defaults. loadAtStartUp() then reads the file, or turns to recover() for
 * the backup or the defaults, and saves the result at once. The counters and recordStats() change
 * only the record in memory; save() writes it out unless start-up has put saving on hold.
 */
#include "core/UserData.h"

#include <algorithm>
#include <ctime>
#include <limits>

#include "core/Utility.h"
#include "platform/Engine.h"

std::unique_ptr<UserData> USR;

UserRecord* userData() { return USR && USR->data ? &*USR->data : nullptr; }

// Stops at the largest int, because overflow of a signed int is undefined behaviour.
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
    // The new record is built and repaired in full before it replaces data, so an exception on the
    // way leaves the old one in place.
    UserRecord record = UserRecord::fromJson(values, defaults_);
    repairLayout(record);
    data = std::move(record);
}

std::string UserData::filePath() const {
    return files_ ? files_->path(filename, plat::BaseDir::Documents) : std::string{};
}

std::string UserData::backupPath() const {
    return files_ ? files_->path(filename + ".bak", plat::BaseDir::Documents) : std::string{};
}

// A record is present only when the file was both read and decoded. Status Ok without a record
// means readable text that is no settings record, which recover() treats as damage. Without files
// the status stays Missing.
UserData::StoredCopy UserData::readCopy(const std::string& path) const {
    StoredCopy copy;
    if (!files_) return copy;
    plat::ReadResult read = files_->readStored(path, UserRecord::kMaxFileBytes);
    copy.status = read.status;
    copy.reason = std::move(read.reason);
    if (read.status != plat::ReadStatus::Ok) return copy;
    copy.record = UserRecord::decode(read.text, defaults_);
    if (copy.record) repairLayout(*copy.record);
    else copy.reason = "not a settings record";
    return copy;
}

// Unlike loadAtStartUp(), this neither tries the backup nor moves a damaged file aside.
bool UserData::load() {
    StoredCopy file = readCopy(filePath());
    if (!file.record) {
        init();
        return false;
    }
    data = std::move(*file.record);
    return true;
}

bool UserData::save() {
    if (!data) init();
    if (!files_ || savingHeld_) return false;
    std::string text;
    try {
        // The replace handler substitutes invalid UTF-8 in a string, where the default handler
        // would throw and the save would fail.
        text = data->toJson().dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    } catch (const std::exception&) {
        return false;
    }
    if (!files_->writeKeepingPrevious(filePath(), text, backupPath())) {
        trace("could not write " + filename);
        return false;
    }
    return true;
}

void UserData::wipe() {
    if (!files_) return;
    files_->remove(filePath());
    files_->remove(backupPath());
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
    // Rebuilt from the catalogue in defaults_, so records of boards outside it are dropped.
    data->stats = createDefaultStats();
    data->daily = {};
}

void UserData::recordStats(PlayData& p) {
    if (!data) return;
    // Unfinished games count here too. The flags are cleared before the early returns, so the
    // caller finds no leftovers in them.
    addOne(data->overCount);
    p.isBestScore = p.isBestMoves = p.isBestTime = false;
    if (!p.didFinish) return;

    StatsRecord& r = data->stats[p.layout];
    addOne(r.games);
    // A practice game is played, but the aids make its result no record.
    if (p.practice) return;
    // A better score replaces time and moves even when those are worse, as they belong to the best
    // score alone: 3 pegs in 500 ticks gives way to 2 pegs in 900. Stars keep their own maximum.
    if (r.bestScore == 0 || p.score < r.bestScore) {
        r.bestScore = p.score;
        r.bestTicks = p.ticks;
        r.bestMoves = p.moves;
        p.isBestScore = p.isBestTime = p.isBestMoves = true;
        r.bestStars = std::max(r.bestStars, p.stars);
    } else if (p.score == r.bestScore) {
        // At an equal score time and moves compete separately: with 900 ticks and 40 moves kept, a
        // game of 800 ticks and 45 moves leaves 800 and 40 and sets only isBestTime.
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
    // Only the three colour channels change; the image keeps its alpha.
    image.fill.r = static_cast<float>(tint[0]);
    image.fill.g = static_cast<float>(tint[1]);
    image.fill.b = static_cast<float>(tint[2]);
}

bool UserData::loadAtStartUp(const std::string& layout) {
    init();
    if (files_ && files_->documentsShared())
        trace("another copy of the game uses this data folder: saves take turns and the last one wins");
    StoredCopy file = readCopy(filePath());
    bool loaded = true;
    if (file.record) data = std::move(*file.record);
    else loaded = recover(file);
    // Set before integrityCheck(), so a key the catalogue does not know is put back to the default
    // board.
    if (!layout.empty()) data->layout = layout;
    incLaunchCount();
    integrityCheck();
    save();
    return loaded;
}

// settings.bin was missing, damaged or unreadable. A damaged file is kept
// aside, never written over; one that may be readable later (permission,
// I/O) stays where it is and this run saves nothing.
bool UserData::recover(const StoredCopy& file) {
    std::string line;
    if (file.status == plat::ReadStatus::Failed) {
        savingHeld_ = true;
        line = filename + " cannot be read (" + file.reason + "); it is left as it is and this run saves nothing; ";
    } else if (file.status != plat::ReadStatus::Missing) {
        line = filename + " is damaged (" + file.reason + "); ";
        // keepAside() uses files_ without a check. That holds because readCopy() reports Missing
        // when there are no files, and Missing does not reach this branch.
        if (std::optional<std::string> aside = keepAside()) {
            line += "kept as " + *aside + "; ";
        } else {
            savingHeld_ = true;
            line += "it could not be moved aside, so this run saves nothing; ";
        }
    }
    StoredCopy backup = readCopy(backupPath());
    if (backup.record) {
        data = std::move(*backup.record);
        trace(line + (file.status == plat::ReadStatus::Missing ? filename + " is missing; " : "") +
              "loaded the backup " + filename + ".bak");
        return true;
    }
    init();
    if (!line.empty()) trace(line + "starting from the defaults");
    return false;
}

// Moves the damaged file to settings.bin.damaged-YYYYMMDD-HHMMSS (a number
// after it when that name is taken).
std::optional<std::string> UserData::keepAside() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = filename + ".damaged-" + stamp;
    // The stamp resolves only to seconds, so eight further names, ending in -2 to -9, are tried
    // after the plain one.
    for (int n = 1; n <= 9; ++n) {
        const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
        const std::string aside = files_->path(name, plat::BaseDir::Documents);
        // After a failed move, the read with a limit of 0 bytes only asks whether the target name
        // exists. If it does not, the move failed for another reason and a different name would
        // not help.
        if (files_->moveAside(filePath(), aside)) return name;
        // Only a taken name is worth another try.
        if (files_->readStored(aside, 0).status == plat::ReadStatus::Missing) return std::nullopt;
    }
    return std::nullopt;
}

void UserData::trace(const std::string& message) {
    if (UTL) UTL->trace("USR", message);
}
