// settings.bin on a real disk at start-up: damaged, unreadable, hostile and
// shared files, the backup, and values outside their ranges.
#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "core/TestFiles.h"
#include "core/UserData.h"
#include "core/Utility.h"
#include "platform/Random.h"
#include "platform/services/LocalFiles.h"

namespace {

using nlohmann::json;
namespace fs = std::filesystem;

// xhourglass10 and rect12 are named in the stored statistics of the range test below, so they have
// to stay in this list.
const std::vector<std::string> kBoards{"triangle15_12345", "xhourglass10", "rect12"};

// A settings file as the game writes it, with a mark to tell copies apart.
std::string settingsWith(int launchCount) {
    // Starting from a full default record means two such files differ in launchCount alone. A
    // start-up that loads one adds 1 to it, so settingsWith(41) shows up in memory as 42, and the
    // number tells which copy was used.
    UserRecord r = UserData::makeDefaults(kBoards);
    r.launchCount = launchCount;
    return r.toJson().dump();
}

// LocalFiles whose reads of one file fail as a permission or I/O error would.
struct UnreadableFiles : plat::LocalFiles {
    using plat::LocalFiles::LocalFiles;
    // Compared with the whole path, so set it with at() and not with a bare name, and before
    // startUp() does its reading.
    std::string unreadable;
    // The failure is confined to readStored(). get() goes through read(), which lets a test look
    // at the real contents while start-up is still refused them.
    plat::ReadResult readStored(const std::string& path, std::size_t maxBytes) const override {
        if (path != unreadable) return plat::LocalFiles::readStored(path, maxBytes);
        // Failed is a result of its own, apart from a missing or a damaged file. The third member
        // is the text that the console line repeats in brackets.
        return {plat::ReadStatus::Failed, "", "Input/output error"};
    }
};

// The order of the members matters: dir is made from scratch, and files from dir, so each must be
// declared after the one it uses. UTL is a global that writes to out and is given random, so
// TearDown drops it while both still exist.
struct StorageTest : ::testing::Test {
    TestFiles scratch;
    // path() merely joins names and creates no folder. Tests that delete this folder make it again
    // themselves before they put anything in it.
    std::string dir = scratch.path("docs", plat::BaseDir::Documents);
    UnreadableFiles files{dir, dir};
    std::ostringstream out;
    plat::Random random{1};

    void SetUp() override { UTL = std::make_unique<Utility>(out, [] { return 0.0; }, random); }
    void TearDown() override { UTL.reset(); }

    std::string at(const std::string& name) const { return dir + "/" + name; }
    void put(const std::string& name, const std::string& text) const { std::ofstream(at(name)) << text; }
    std::string get(const std::string& name) const { return files.read(at(name)).value_or(""); }
    // The defaults must be in place before the load, which falls back to them. The store works
    // through the fixture's files, so it must not outlive the fixture. Start-up also counts the
    // launch and saves, so after this call settings.bin normally holds the new count.
    std::unique_ptr<UserData> startUp() {
        auto usr = std::make_unique<UserData>(&files);
        usr->createDefaults(UserData::makeDefaults(kBoards));
        usr->loadAtStartUp();
        return usr;
    }
    // The USR trace lines, without their stamps.
    std::string console() const {
        // Cuts a stamp such as " (@ 0 ^ 12)" together with the space before it, so the expected
        // lines can be compared as whole text.
        return std::regex_replace(out.str(), std::regex(R"( \(@ \d+ \^ \d+\))"), "");
    }
    // Names in the folder that start with settings.bin.damaged-.
    std::vector<std::string> keptAside() const {
        std::vector<std::string> names;
        // The iterator gives names in no fixed order, so a caller that compares neighbours has to
        // sort them first.
        for (const auto& e : fs::directory_iterator(dir)) {
            const std::string name = e.path().filename();
            // rfind with position 0 tests for a prefix. Backups set aside are collected as well,
            // which lets a test that expects one name also prove that the backup was not moved.
            if (name.rfind("settings.bin.damaged-", 0) == 0 || name.rfind("settings.bin.bak.damaged-", 0) == 0)
                names.push_back(name);
        }
        return names;
    }
};

// The three saves write 0, 1 and 2, so the file must end at 2 and the backup one save behind at 1.
// wipe() has to remove both, or the next start could bring the old progress back from the backup.
TEST_F(StorageTest, EverySaveKeepsTheFileBeforeIt) {
    auto usr = startUp();
    for (int i = 0; i < 3; ++i) {
        usr->data->playCount = i;
        ASSERT_TRUE(usr->save());
    }
    EXPECT_EQ(json::parse(get("settings.bin"))["playCount"], 2);
    EXPECT_EQ(json::parse(get("settings.bin.bak"))["playCount"], 1);
    usr->wipe();
    EXPECT_FALSE(fs::exists(at("settings.bin")) || fs::exists(at("settings.bin.bak")));
}

// Six kinds of bad settings.bin are each started with and without a backup. The reason in a row
// must match the console text exactly, because the whole line is compared.
TEST_F(StorageTest, ADamagedFileIsKeptAsideAndTheBackupOrTheDefaultsTakeItsPlace) {
    struct Case {
        const char* what;
        std::function<void(StorageTest&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"one bad byte",
         [](StorageTest& t) {
             // The byte 0x01 is not allowed anywhere in JSON text, inside a string or out, so the
             // parse fails wherever the middle happens to fall.
             std::string text = settingsWith(7);
             text[text.size() / 2] = '\x01';
             t.put("settings.bin", text);
         },
         "not a settings record"},
        {"not an object", [](StorageTest& t) { t.put("settings.bin", "[1, 2, 3]"); }, "not a settings record"},
        {"oversized",
         [](StorageTest& t) {
             // The file is created empty and then stretched, so no 40 MB text is built in memory.
             // 40 << 20 is 41943040, the size quoted in the expected reason.
             std::ofstream(t.at("settings.bin")).close();
             fs::resize_file(t.at("settings.bin"), 40u << 20);
         },
         "41943040 bytes"},
        {"a pipe", [](StorageTest& t) { ASSERT_EQ(::mkfifo(t.at("settings.bin").c_str(), 0644), 0); }, "a pipe"},
        {"a link",
         [](StorageTest& t) {
             // The target is a good settings file on purpose: if start-up followed the link,
             // launchCount would be 10 instead of 42 or 1.
             t.put("elsewhere", settingsWith(9));
             fs::create_symlink(t.at("elsewhere"), t.at("settings.bin"));
         },
         "a link"},
        {"a directory", [](StorageTest& t) { fs::create_directory(t.at("settings.bin")); }, "a directory"},
    };
    for (bool withBackup : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (withBackup ? ", with a backup" : ", no backup"));
            // Rebuilding the folder keeps the rows apart. Otherwise names set aside earlier would
            // break the count of one, and "elsewhere" would linger after the link row.
            fs::remove_all(dir);
            fs::create_directories(dir);
            out.str("");
            if (withBackup) put("settings.bin.bak", settingsWith(41));
            c.make(*this);
            // symlink_status looks at the link itself and not at its target. It is taken before
            // start-up, which moves the thing away.
            const auto before = fs::symlink_status(at("settings.bin")).type();

            auto usr = startUp();
            EXPECT_EQ(usr->data->launchCount, withBackup ? 42 : 1);
            const std::vector<std::string> aside = keptAside();
            // An assertion rather than an expectation, because aside[0] is used from here on.
            ASSERT_EQ(aside.size(), 1u);
            // The pattern has no room for ".bak", so a match also shows that the file was set
            // aside and not the backup.
            EXPECT_TRUE(std::regex_match(aside[0], std::regex(R"(settings\.bin\.damaged-\d{8}-\d{6})"))) << aside[0];
            EXPECT_EQ(fs::symlink_status(at(aside[0])).type(), before);  // the same thing, only renamed
            EXPECT_EQ(console(), "#KWBN# USR settings.bin is damaged (" + std::string(c.reason) + "); kept as " +
                                     aside[0] + "; " +
                                     (withBackup ? "loaded the backup settings.bin.bak" : "starting from the defaults") +
                                     "\n");
            // The start-up save wrote a good file in its place.
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(at("settings.bin"))));
            EXPECT_EQ(json::parse(get("settings.bin"))["launchCount"], withBackup ? 42 : 1);
            // Just the link row creates this file; in the others there is nothing to compare.
            if (fs::exists(at("elsewhere"))) {
                EXPECT_EQ(get("elsewhere"), settingsWith(9));  // a link's target is untouched
            }
        }
    }
}

// Deleting settings.bin starts afresh: the defaults, and the backup stays
// beside the new file.
TEST_F(StorageTest, AMissingFileGivesTheDefaultsAndTheBackupStays) {
    // Had the backup been loaded, the count would be 6; the expected 1 is the default 0 plus this
    // launch. The start-up save finds no earlier settings.bin to keep, so the backup still holds 5
    // afterwards.
    put("settings.bin.bak", settingsWith(5));
    EXPECT_EQ(startUp()->data->launchCount, 1);
    EXPECT_EQ(console(), "");
    EXPECT_EQ(json::parse(get("settings.bin"))["launchCount"], 1);
    EXPECT_EQ(get("settings.bin.bak"), settingsWith(5));
    // A first start: no file, no backup, nothing to say.
    fs::remove_all(dir);
    fs::create_directories(dir);
    out.str("");
    EXPECT_EQ(startUp()->data->launchCount, 1);
    EXPECT_EQ(console(), "");
}

// Damaged starts one after another (within a second): each file is kept
// under a name of its own, quietly; a damaged backup is kept aside too.
TEST_F(StorageTest, DamagedFilesAndBackupsAreKeptUnderNamesThatNeverCollide) {
    ::testing::internal::CaptureStderr();
    // A start leaves a good settings.bin behind, so both files are spoiled again in each round. A
    // round sets two names aside, which makes six in all.
    for (int i = 0; i < 3; ++i) {
        put("settings.bin", "not json " + std::to_string(i));
        put("settings.bin.bak", "[1, 2]");
        EXPECT_EQ(startUp()->data->launchCount, 1);
    }
    // "File exists" is the system's text for a name already taken, so it would show that a clash
    // was hit and reported.
    const std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(err.find("File exists"), std::string::npos) << err;
    std::vector<std::string> aside = keptAside();
    std::sort(aside.begin(), aside.end());
    // A clash that replaced an earlier file would leave fewer than six.
    ASSERT_EQ(aside.size(), 6u) << "three files and three backups";
    EXPECT_EQ(std::adjacent_find(aside.begin(), aside.end()), aside.end());
    int backups = 0;
    for (const std::string& name : aside) backups += name.rfind("settings.bin.bak.damaged-", 0) == 0;
    EXPECT_EQ(backups, 3);
    EXPECT_NE(console().find("the backup is damaged too (not a settings record) and kept as settings.bin.bak.damaged-"),
              std::string::npos)
        << console();
}

// The counts are one apart so the source can be told: the backup's 29 plus this launch gives 30,
// while reading settings.bin would have given 31.
TEST_F(StorageTest, AFileThatCannotBeReadIsNeverWrittenOver) {
    put("settings.bin", settingsWith(30));
    put("settings.bin.bak", settingsWith(29));
    files.unreadable = at("settings.bin");
    auto usr = startUp();
    EXPECT_EQ(usr->data->launchCount, 30);  // the backup, counted
    EXPECT_EQ(console(), "#KWBN# USR settings.bin cannot be read (Input/output error); it is left as it is and "
                         "this run saves nothing; loaded the backup settings.bin.bak\n"
                         "#KWBN# USR Progress can't be saved: settings.bin cannot be read, so it is not written "
                         "over\n");
    EXPECT_TRUE(usr->isSavingHeld());
    // Makes memory differ from the disk, so a save that slipped through would change the file
    // compared below.
    usr->data->wantMusic = false;
    EXPECT_FALSE(usr->save());
    EXPECT_EQ(get("settings.bin"), settingsWith(30));
    EXPECT_EQ(get("settings.bin.bak"), settingsWith(29));
    // Unreadable is not the same as damaged, so nothing may be renamed.
    EXPECT_TRUE(keptAside().empty());
}

// The first store stays alive throughout, as a running copy of the game would. The second reads
// the count of 1 that the first saved and raises it to 2, so it still loads normally.
TEST_F(StorageTest, ASecondCopyOnTheFolderIsToldSo) {
    auto first = startUp();
    EXPECT_EQ(console(), "");
    // With a files object of its own, the second store shares the folder with the first and not
    // this object.
    UnreadableFiles again{dir, dir};  // a second copy's files
    UserData second(&again);
    second.createDefaults(UserData::makeDefaults(kBoards));
    second.loadAtStartUp();
    EXPECT_EQ(console(), "#KWBN# USR another copy of the game uses this data folder: each save adds this copy's "
                         "changes to the file\n");
    EXPECT_EQ(second.data->launchCount, 2);
}

// Works on decode() alone, with no disk. Each row's text becomes one object, and the result must
// equal the defaults with just the listed changes.
TEST_F(StorageTest, StoredValuesAreHeldToTheirRanges) {
    struct Case {
        const char* stored;  // members of the stored object
        // Edits a copy of the defaults. An empty body therefore means the stored value was refused
        // and the default stands.
        std::function<void(UserRecord&)> expect;
    };
    // Two rules are at work. Counts, statistics and tint factors are pulled to the nearest allowed
    // value, while a tint index outside 1 to 6 or an unknown starthole is dropped for the default.
    const Case cases[] = {
        {R"("launchCount": -5, "playCount": -1, "playCountPersist": -2e9, "overCount": -0.5)",
         [](UserRecord& r) {
             r.launchCount = 0;
             r.playCount = 0;
             r.playCountPersist = 0;
             r.overCount = 0;
         }},
        {R"("achieves": [-1, 4, -9])", [](UserRecord& r) { r.achieves[1] = 4; }},
        {R"("stats": {"xhourglass10": [-3, -1, -900, 7, -12], "rect12": [2, 1, 600, -1, 9]})",
         [](UserRecord& r) {
             // The slots are games, best score, ticks, stars and moves. Negatives become 0 and the
             // 7 stars are cut to 3.
             r.stats["xhourglass10"] = {0, 0, 0, 3, 0};
             r.stats["rect12"] = {2, 1, 600, 0, 9};
         }},
        {R"("backgroundTint": [5, -1, 1e300])", [](UserRecord& r) { r.backgroundTint = {1, 0, 1}; }},
        {R"("backgroundTintIndex": 0)", [](UserRecord&) {}},
        {R"("backgroundTintIndex": 7)", [](UserRecord&) {}},
        {R"("backgroundTintIndex": 6)", [](UserRecord& r) { r.backgroundTintIndex = 6; }},
        {R"("backgroundTintIndex": 1)", [](UserRecord& r) { r.backgroundTintIndex = 1; }},
        {R"("starthole": "sideways")", [](UserRecord&) {}},
        {R"("starthole": "choose")", [](UserRecord& r) { r.starthole = "choose"; }},
        {R"("starthole": "")", [](UserRecord&) {}},
        {R"("scrolly": -1e300, "backgroundTint": [0.5, 2, 0.25])",
         [](UserRecord& r) {
             // scrolly has no range, so even this huge value is kept, while the tint beside it is
             // limited to 0 to 1 factor by factor.
             r.scrolly = -1e300;
             r.backgroundTint = {0.5, 1, 0.25};
         }},
    };
    const UserRecord defaults = UserData::makeDefaults(kBoards);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        const std::optional<UserRecord> got = UserRecord::decode(std::string("{") + c.stored + "}", defaults);
        ASSERT_TRUE(got);
        UserRecord want = defaults;
        c.expect(want);
        EXPECT_EQ(*got, want);
    }
    // A number past what a double holds makes the text no record at all.
    EXPECT_FALSE(UserRecord::decode(R"({"scrolly": -1e400})", defaults));
}

}  // namespace
