/*
 * Turns a game in progress into JSON and back, proves it by replaying its jumps, and looks after
 * the one file that holds it. Saving, claiming and discarding queue a job that decides inside the
 * file update, from what the file holds at that moment, whether it may touch it. Loading and
 * peeking read the file directly. All of them ask the same ownership rule, mayTake, before they
 * use or change a stored game.
 */
#include "game/SavedGame.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <random>

#include <nlohmann/json.hpp>

#include "core/UserData.h"
#include "core/Utility.h"
#include "platform/Engine.h"
#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/UndoState.h"

namespace {

void trace(const std::string& message) {
    if (UTL) UTL->trace("SAV", message);
}

bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

std::optional<SavedGame> refuse(std::string* why, const char* reason) {
    fail(why, reason);
    return std::nullopt;
}

// Takes whole numbers from 0 to 1000000000 and leaves `out` alone otherwise; 3.0 is refused
// because it is stored as a float. The range is checked on the wide value, before the cut to int
// could hide an overflow.
bool readInt(const nlohmann::json& j, const char* key, int& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_number_integer()) return false;
    const auto v = it->get<long long>();
    if (v < 0 || v > 1'000'000'000) return false;
    out = static_cast<int>(v);
    return true;
}

bool readBool(const nlohmann::json& j, const char* key, bool& out) {
    auto it = j.find(key);
    if (it == j.end() || !it->is_boolean()) return false;
    out = it->get<bool>();
    return true;
}

}  // namespace

std::string SavedGame::toJson() const {
    nlohmann::ordered_json j;
    j["kind"] = KIND;
    j["version"] = VERSION;
    j["layout"] = layout;
    j["startHole"] = startHole;
    j["positions"] = positions;
    nlohmann::json h = nlohmann::json::array();
    for (const Move& m : history) h.push_back({m.from, m.over, m.to});
    j["history"] = h;
    j["moves"] = moves;
    j["ticks"] = ticks;
    j["undoValid"] = undoValid;
    j["practice"] = practice;
    // Empty names are left out, and fromJson reads an absent name as empty, so the round trip
    // holds.
    if (!id.empty()) j["id"] = id;
    if (!owner.empty()) j["owner"] = owner;
    // Bytes that are not valid UTF-8 are replaced; the default handler would throw here.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SavedGame> SavedGame::fromJson(const std::string& text, std::string* why) {
    // With exceptions off, broken text parses to a discarded value, which is not an object, so the
    // next test catches both cases.
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (!j.is_object()) return refuse(why, "not JSON");
    auto kind = j.find("kind");
    int version = 0;
    if (kind == j.end() || *kind != KIND || !readInt(j, "version", version) || version != VERSION)
        return refuse(why, "not a game of this version");
    SavedGame g;
    auto layout = j.find("layout");
    auto positions = j.find("positions");
    auto history = j.find("history");
    if (layout == j.end() || !layout->is_string() || positions == j.end() || !positions->is_array() ||
        history == j.end() || !history->is_array() || !readInt(j, "startHole", g.startHole) ||
        !readInt(j, "moves", g.moves) || !readInt(j, "ticks", g.ticks) || !readBool(j, "undoValid", g.undoValid) ||
        !readBool(j, "practice", g.practice))
        return refuse(why, "damaged");
    g.layout = layout->get<std::string>();
    // Names added later: a file without them holds a game of no copy.
    for (auto [key, out] : {std::pair{"id", &g.id}, std::pair{"owner", &g.owner}}) {
        // A missing name is fine, but one of the wrong type or over 64 bytes condemns the whole
        // file. The ids from newId take 16.
        auto it = j.find(key);
        if (it == j.end()) continue;
        if (!it->is_string() || it->get_ref<const std::string&>().size() > 64) return refuse(why, "damaged");
        *out = it->get<std::string>();
    }
    for (const auto& v : *positions) {
        if (!v.is_number_integer()) return refuse(why, "damaged");
        g.positions.push_back(v.get<int>());
    }
    for (const auto& m : *history) {
        if (!m.is_array() || m.size() != 3 || !m[0].is_number_integer() || !m[1].is_number_integer() ||
            !m[2].is_number_integer())
            return refuse(why, "damaged");
        g.history.push_back({m[0].get<int>(), m[1].get<int>(), m[2].get<int>()});
    }
    return g;
}

// The order matters: the board, the hole and the number of positions are checked before a model is
// built from them, and the jumps are replayed before their result is compared. `why` is written
// only on a refusal.
bool SavedGame::isPlayable(std::string* why) const {
    const BoardLayout* board = BoardLayouts::byKey(layout);
    if (!board) return fail(why, "no such board");
    if (startHole < 1 || startHole > board->n) return fail(why, "no such starting hole");
    if (static_cast<int>(positions.size()) != board->n) return fail(why, "wrong number of positions");
    // Replayed on a board of its own, so the game in play keeps its undo.
    UndoState undo;
    Board model({.layout = board, .empty = startHole, .tapState = TapState::ChoosePeg, .undo = &undo});
    if (!model.replay(history)) return fail(why, "a jump that cannot be made");
    if (model.positions() != positions) return fail(why, "positions that the jumps do not give");
    if (model.ndmoves() != moves) return fail(why, "a wrong move count");
    // A game with no jump left is refused here although it is sound; isFinished is the test that
    // accepts it.
    if (model.getListOfPossibleMoves().empty()) return fail(why, "a finished game");
    return true;
}

// Replays like isPlayable but wants the opposite end, a position with no jump left. The stored
// move count is not compared.
bool SavedGame::isFinished() const {
    const BoardLayout* board = BoardLayouts::byKey(layout);
    if (!board || startHole < 1 || startHole > board->n || static_cast<int>(positions.size()) != board->n) return false;
    UndoState undo;
    Board model({.layout = board, .empty = startHole, .tapState = TapState::ChoosePeg, .undo = &undo});
    return model.replay(history) && model.positions() == positions && model.getListOfPossibleMoves().empty();
}

int SavedGame::pegsLeft() const { return static_cast<int>(std::count_if(positions.begin(), positions.end(), [](int v) { return v != 0; })); }

std::string SavedGame::newId() {
    // One generator per thread, so ids can be made on several threads without a lock.
    static thread_local std::mt19937_64 gen{std::random_device{}()};
    // Sixteen hex digits, padded with zeros, and the closing null.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(gen()));
    return text;
}

std::string SavedGame::path(const plat::Files& files) { return files.path(FILENAME, plat::BaseDir::Documents); }

namespace {

// Runs a change of game.bin on the engine's writer (at once without one).
void queue(plat::Files& files, std::function<std::string()> job) {
    plat::Engine* e = plat::engine();
    // Only the engine's own files go through its writer; another Files object, as well as a run
    // without an engine, has the job done before this returns. Jobs hold `files` by reference, so
    // it must outlive the queue. A job returns an empty string for success, else the failure to
    // report.
    if (e && &e->files() == &files) {
        e->saves().submit("game", std::move(job));
        return;
    }
    const std::string failure = job();
    if (!failure.empty()) trace(failure);
}

// The game on file, when there is one to read.
std::optional<SavedGame> stored(const plat::ReadResult& read) {
    if (read.status != plat::ReadStatus::Ok) return std::nullopt;
    return SavedGame::fromJson(read.text);
}

// Whether this copy may replace or remove what `read` holds. Where copies
// have no names (one copy at a time), every game is this copy's.
bool mayTake(const plat::Files& files, const plat::ReadResult& read, bool orphan) {
    // A missing file is free to take, and a failed read is not, since the file may still hold
    // somebody's game. Text that does not parse as a game may be replaced. For a game owned by
    // copy B, copy A gets false without `orphan`, and with it true only once B has stopped
    // running.
    if (read.status == plat::ReadStatus::Missing) return true;
    if (files.copyId().empty()) return read.status != plat::ReadStatus::Failed;
    std::optional<SavedGame> g = stored(read);
    if (!g) return read.status != plat::ReadStatus::Failed;  // no game: damaged
    if (g->owner == files.copyId() && !g->owner.empty()) return true;
    return orphan && !files.copyRunning(g->owner);
}

std::string changeFile(plat::Files& files, const std::function<plat::FileChange(const plat::ReadResult&)>& change) {
    std::string error;
    if (files.update(SavedGame::path(files), SavedGame::MAX_FILE_BYTES, change, {}, &error)) return {};
    return std::string(SavedGame::FILENAME) + " cannot be written (" + error + ")";
}

}  // namespace

void SavedGame::save(plat::Files& files) const {
    // The owner is set on a copy because save is const. The text is made now, on the caller's
    // thread, so later jumps cannot change what this job writes.
    SavedGame mine = *this;
    mine.owner = files.copyId();
    queue(files, [&files, text = mine.toJson()] {
        bool other = false;
        std::string failure = changeFile(files, [&](const plat::ReadResult& read) {
            // Handled before mayTake, which also says no to a failed read; otherwise the failure
            // would pass for another copy's game.
            if (read.status == plat::ReadStatus::Failed)
                return plat::FileChange::fail(std::string(FILENAME) + " cannot be read (" + read.reason + ")");
            // No `orphan` here: saving does not take over a game whose copy is gone. A continued
            // game has to be claimed first, or its saves are skipped.
            if (!mayTake(files, read, false)) {
                other = true;
                return plat::FileChange::keep();
            }
            return plat::FileChange::write(text);
        });
        // Said once, from the writer's thread: not through the trace log.
        static std::atomic<bool> said{false};
        // `other` is tested first, so an ordinary save does not use up the single message.
        if (other && !said.exchange(true))
            std::fprintf(stderr, "%s holds another copy's game: this copy's game is not kept on file\n", FILENAME);
        return failure;
    });
}

void SavedGame::claim(plat::Files& files, const std::string& id) {
    queue(files, [&files, id] {
        return changeFile(files, [&](const plat::ReadResult& read) {
            std::optional<SavedGame> g = stored(read);
            // The id is compared again because the file may have changed since the game was
            // offered. A game that is already this copy's needs no rewrite.
            if (!g || g->id != id || !mayTake(files, read, true) || g->owner == files.copyId())
                return plat::FileChange::keep();
            g->owner = files.copyId();
            return plat::FileChange::write(g->toJson());
        });
    });
}

void SavedGame::discard(plat::Files& files, bool orphan) {
    queue(files, [&files, orphan] {
        return changeFile(files, [&](const plat::ReadResult& read) {
            // Missing is tested separately because mayTake answers true for it, and there is
            // nothing to remove.
            if (read.status == plat::ReadStatus::Missing || !mayTake(files, read, orphan)) return plat::FileChange::keep();
            return plat::FileChange::remove();
        });
    });
}

// Does not ask whether the game can go on or was already recorded; the caller must, as Preloader
// does with isFinished.
std::optional<SavedGame> SavedGame::peek(plat::Files& files) {
    const plat::ReadResult read = files.readStored(path(files), MAX_FILE_BYTES);
    std::optional<SavedGame> g = stored(read);
    if (!g || !mayTake(files, read, true)) return std::nullopt;
    return g;
}

std::optional<SavedGame> SavedGame::load(plat::Files& files) {
    const std::string file = path(files);
    const plat::ReadResult read = files.readStored(file, MAX_FILE_BYTES);
    if (read.status == plat::ReadStatus::Missing) return std::nullopt;
    if (read.status == plat::ReadStatus::Failed) {
        // It may be readable another time: left where it is.
        trace(std::string(FILENAME) + " could not be read: " + read.reason);
        return std::nullopt;
    }
    // Must come before the checks below, whose failure ends in removing the file.
    if (!mayTake(files, read, true)) return std::nullopt;  // a running copy's game
    std::string why = read.status == plat::ReadStatus::Ok ? "unreadable" : read.reason;
    std::optional<SavedGame> game;
    if (read.status == plat::ReadStatus::Ok) game = fromJson(read.text, &why);
    // A game without an id cannot be matched with the recorded ones and goes straight to the
    // replay.
    if (game && USR && USR->data && !game->id.empty()) {
        const std::vector<std::string>& done = USR->data->recordedGames;
        if (std::find(done.begin(), done.end(), game->id) != done.end()) {
            why = "a game already recorded";
            game.reset();
        }
    }
    // A finished game fails here and is removed, so Preloader has to count it before the first
    // load.
    if (game && game->isPlayable(&why)) return game;
    trace(std::string(FILENAME) + " ignored and removed: " + why);
    // The job asks mayTake again, so a file that a running copy has written meanwhile stays.
    discard(files, true);
    return std::nullopt;
}
