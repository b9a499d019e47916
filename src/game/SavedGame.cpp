/*
 * Writes a game in progress to a file and takes it back only after two stages of checks.
 * `fromJson` looks at form: the kind, the version, the fields and their types. `isPlayable` then
 * looks at meaning by replaying the jumps on a board. `load` runs both in that order and passes
 * one reason string through them, which ends up in the trace line when the file is dropped.
 */
#include "game/SavedGame.h"

#include <nlohmann/json.hpp>

#include "core/Utility.h"
#include "game/Board.h"
#include "game/BoardLayouts.h"
#include "game/UndoState.h"

namespace {

void trace(const std::string& message) {
    if (UTL) UTL->trace("SAV", message);
}

// Returns false so that a check can record its reason and leave in one statement; `why` may be
// null.
bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

std::optional<SavedGame> refuse(std::string* why, const char* reason) {
    fail(why, reason);
    return std::nullopt;
}

// Leaves `out` untouched on failure. The value is read as long long and checked before it is
// narrowed, so 3000000000 is refused instead of wrapping into some other int.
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
    // A string that is not valid UTF-8 would make a plain dump throw; here the bad bytes are
    // replaced and the save goes on.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<SavedGame> SavedGame::fromJson(const std::string& text, std::string* why) {
    const nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    // Parsing does not throw. Broken text gives a discarded value, which is no object, so it is
    // refused the same way as a bare array or number.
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
    for (const auto& v : *positions) {
        if (!v.is_number_integer()) return refuse(why, "damaged");
        g.positions.push_back(v.get<int>());
    }
    for (const auto& m : *history) {
        // Just the form of a jump is checked, three integers for from, over and to; whether it can
        // be made is found out by the replay in `isPlayable`.
        if (!m.is_array() || m.size() != 3 || !m[0].is_number_integer() || !m[1].is_number_integer() ||
            !m[2].is_number_integer())
            return refuse(why, "damaged");
        g.history.push_back({m[0].get<int>(), m[1].get<int>(), m[2].get<int>()});
    }
    return g;
}

bool SavedGame::isPlayable(std::string* why) const {
    const BoardLayout* board = BoardLayouts::byKey(layout);
    if (!board) return fail(why, "no such board");
    // The catalogue checks come first because the board below is built from this layout and
    // starting hole.
    if (startHole < 1 || startHole > board->n) return fail(why, "no such starting hole");
    if (static_cast<int>(positions.size()) != board->n) return fail(why, "wrong number of positions");
    // Replayed on a board of its own, so the game in play keeps its undo.
    UndoState undo;
    Board model({.layout = board, .empty = startHole, .tapState = TapState::ChoosePeg, .undo = &undo});
    if (!model.replay(history)) return fail(why, "a jump that cannot be made");
    // Position and move count are stored beside the history that yields them, so each is compared
    // with the replayed result. A file in which they disagree is refused rather than one of them
    // being believed.
    if (model.positions() != positions) return fail(why, "positions that the jumps do not give");
    if (model.ndmoves() != moves) return fail(why, "a wrong move count");
    if (model.getListOfPossibleMoves().empty()) return fail(why, "a finished game");
    return true;
}

std::string SavedGame::path(const plat::Files& files) { return files.path(FILENAME, plat::BaseDir::Documents); }

bool SavedGame::save(plat::Files& files) const {
    // Files::write goes through a temporary file and a rename.
    if (files.write(path(files), toJson())) return true;
    trace(std::string("could not write ") + FILENAME);
    return false;
}

std::optional<SavedGame> SavedGame::load(plat::Files& files) {
    const std::string file = path(files);
    const plat::ReadResult read = files.readStored(file, MAX_FILE_BYTES);
    if (read.status == plat::ReadStatus::Missing) return std::nullopt;
    // Kept apart from the refusals below, which delete the file: a failed read says nothing about
    // the content.
    if (read.status == plat::ReadStatus::Failed) {
        // It may be readable another time: left where it is.
        trace(std::string(FILENAME) + " could not be read: " + read.reason);
        return std::nullopt;
    }
    // For a read that went well the text is a placeholder, overwritten by whichever check refuses
    // the game; for other results the reader's own reason is traced.
    std::string why = read.status == plat::ReadStatus::Ok ? "unreadable" : read.reason;
    std::optional<SavedGame> game;
    if (read.status == plat::ReadStatus::Ok) game = fromJson(read.text, &why);
    // The order matters: `isPlayable` needs a parsed game, and it replaces `why` only when it
    // refuses.
    if (game && game->isPlayable(&why)) return game;
    trace(std::string(FILENAME) + " ignored and removed: " + why);
    files.remove(file);
    return std::nullopt;
}

void SavedGame::discard(plat::Files& files) {
    const std::string file = path(files);
    if (files.exists(file)) files.remove(file);
}
