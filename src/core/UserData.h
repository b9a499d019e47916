#pragma once
// USR: everything that outlives a run — settings, the chosen board, counters
// and the statistics of every board. `data` is the one truth while the game
// runs; screens read and change it directly and call save() after a change.
// It is stored as plain JSON in settings.bin in the documents directory.
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/UserRecord.h"
#include "core/PlayData.h"
#include "platform/DisplayObject.h"
#include "platform/Files.h"

class UserData {
public:
    // Stores through `files` (nullptr: nothing can be loaded or saved).
    explicit UserData(plat::Files* files);
    // Stores through the engine's files.
    UserData();

    // The default record with one statistics record of zeros per board key,
    // in the order given (the catalogue's order).
    static UserRecord makeDefaults(const std::vector<std::string>& layoutKeys);

    // --- the store ------------------------------------------------------
    void createDefaults(UserRecord defaults);
    const UserRecord& defaults() const { return defaults_; }
    // `data` becomes a copy of the defaults, or the stored values merged
    // into them (see UserRecord::fromJson). A board key the catalogue does
    // not know falls back to the default board.
    void init();
    void init(const nlohmann::json& values);
    // Reads settings.bin. Missing, unreadable, not JSON or not a JSON
    // object: the defaults and false. Only a regular file of at most
    // UserRecord::kMaxFileBytes is read.
    bool load();
    // Writes settings.bin whole (the old file stays until the new one is
    // complete) and keeps the file it replaces as the backup. False when it
    // cannot be written or saving is held (below); `data` is kept either way.
    bool save();
    // Deletes settings.bin and its backup.
    void wipe();
    std::string filePath() const;
    std::string backupPath() const;
    // True after start-up found settings.bin there but could not read it for
    // a reason that may pass (permission, I/O): nothing is written over it
    // for the rest of the run.
    bool isSavingHeld() const { return savingHeld_; }

    bool incLaunchCount();
    int getPlayCount() const;
    int getPlayCountPersist() const;
    // One more game begun: playCount and playCountPersist.
    bool incPlayCount();

    // --- game-specific operations ---------------------------------------
    static std::array<int, 10> createDefaultAchieves() { return {}; }
    StatsTable createDefaultStats() const;
    // Repairs the record after loading; false only when there is no data.
    bool integrityCheck();
    // Statistics and play counts back to zero; settings, launchCount and
    // playCountPersist stay. The caller saves.
    void resetProgress();
    // Records one game and sets its three best flags. The caller saves.
    void recordStats(PlayData& playData);
    // Tints the image by the background tint.
    void applyBackgroundTint(plat::DisplayObject& image) const;

    // The start-up sequence: init, load, count the launch, repair, save.
    // A damaged settings.bin (not a settings record, too large, not a
    // regular file) is kept aside under a name with the time and the backup
    // is loaded when it is good, else the defaults; an unreadable one is left
    // alone and saving is held. The console says which. `layout`, when
    // given, becomes the chosen board before the save. Returns whether
    // stored data (the file or its backup) was loaded.
    bool loadAtStartUp(const std::string& layout = {});

    bool isKnownLayout(const std::string& key) const;

    const std::string filename = "settings.bin";
    std::optional<UserRecord> data;

private:
    // One stored copy as read: the record when it is good, else why not.
    struct StoredCopy {
        plat::ReadStatus status = plat::ReadStatus::Missing;
        std::optional<UserRecord> record;  // when it is a settings record
        std::string reason;
    };
    StoredCopy readCopy(const std::string& path) const;
    // Start-up without a good settings.bin: the backup or the defaults.
    bool recover(const StoredCopy& file);
    std::optional<std::string> keepAside();
    void repairLayout(UserRecord& record) const;
    static void trace(const std::string& message);

    plat::Files* files_;
    UserRecord defaults_;
    bool savingHeld_ = false;
};

extern std::unique_ptr<UserData> USR;

// USR's record; nullptr before the user data exists.
UserRecord* userData();
