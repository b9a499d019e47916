/*
 * Looks up par values and par lines in a JSON table that is loaded once and shared by all calls.
 * `par` and `line` both go through `entry`, which checks the table's shape step by step, so a
 * missing or malformed table reads as "no entry". Lines are stored as text, which `parseLine`
 * turns into jumps of the board's layout.
 */
#include "game/ParTable.h"

#include <sstream>

#include <nlohmann/json.hpp>

#include "game/BoardLayouts.h"
#include "platform/Engine.h"

namespace {

// The table as read, or null when it could not be.
const nlohmann::json& table() {
    // The first call settles the result for the whole run, a null one included. Parsing is told
    // not to throw: bad text gives a discarded value, which `entry` turns away because it is no
    // object.
    static const nlohmann::json loaded = [] {
        plat::Engine* e = plat::engine();
        if (!e) return nlohmann::json();
        auto text = e->files().read(e->files().path(ParTable::FILE, plat::BaseDir::Resource));
        return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
    }();
    return loaded;
}

// The board's entry under `field` for the start, or null.
const nlohmann::json* entry(const std::string& key, const char* field, int startHole) {
    const nlohmann::json& t = table();
    if (!t.is_object()) return nullptr;
    auto board = t.find(key);
    if (board == t.end() || !board->is_object()) return nullptr;
    auto list = board->find(field);
    // Holes count from 1 and the array from 0, so hole 1 reads element 0 and a list of 15 accepts
    // holes 1 to 15.
    if (list == board->end() || !list->is_array() || startHole < 1 || startHole > static_cast<int>(list->size()))
        return nullptr;
    return &(*list)[static_cast<std::size_t>(startHole - 1)];
}

}  // namespace

std::optional<int> ParTable::par(const std::string& key, int startHole) {
    const nlohmann::json* p = entry(key, "par", startHole);
    if (!p || !p->is_number_integer() || p->get<int>() <= 0) return std::nullopt;
    return p->get<int>();
}

std::vector<Move> ParTable::line(const std::string& key, int startHole) {
    const nlohmann::json* l = entry(key, "lines", startHole);
    if (!l || !l->is_string()) return {};
    return parseLine(key, l->get<std::string>());
}

std::vector<Move> ParTable::parseLine(const std::string& key, const std::string& text) {
    const BoardLayout* layout = BoardLayouts::byKey(key);
    std::vector<Move> moves;
    if (!layout) return moves;
    std::istringstream in(text);
    for (std::string jump; in >> jump;) {
        int from = 0, to = 0;
        char dash = 0;
        std::istringstream j(jump);
        // "12-4" splits into 12, '-' and 4. The peg jumped over is not in the text; it comes from
        // the layout's matching move.
        if (!(j >> from >> dash >> to) || dash != '-') return {};
        const Move* found = nullptr;
        for (const Move& m : layout->validMoves)
            if (m.from == from && m.to == to) found = &m;
        if (!found) return {};
        moves.push_back(*found);
    }
    return moves;
}
