// Fuzzes reading game.bin: any bytes either give no game or a game that is
// checked against the catalogue without fault, and a game read saves and
// reads back unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/SavedGame.h"

namespace {

void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size > SavedGame::MAX_FILE_BYTES) return 0;  // never read from disk
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::string why;
    const std::optional<SavedGame> game = SavedGame::fromJson(text, &why);
    if (!game) {
        check(!why.empty());
        return 0;
    }
    // Replayed against the catalogue: a game that can go on is not finished.
    const bool playable = game->isPlayable(&why);
    if (playable) check(!game->isFinished());
    check(game->pegsLeft() >= 0);
    const std::string saved = game->toJson();
    const std::optional<SavedGame> again = SavedGame::fromJson(saved);
    check(again.has_value());
    check(again->toJson() == saved);
    check(again->isPlayable() == playable);
    return 0;
}
