#pragma once
// A link that opens one game: a board and a starting hole, written
// "board=KEY&start=N" after the address's '#' (or as its query). Shared
// results carry one; the browser build opens the game a page was opened with.
#include <optional>
#include <string>
#include <string_view>

struct GameLink {
    std::string board;  // as written in the link (percent-decoded)
    std::string start;  // likewise; empty when the link has none

    // The link's parameters ("board=KEY&start=N" in any order, other keys
    // ignored); nothing when there is no board.
    static std::optional<GameLink> parse(std::string_view params);
    // The fragment when it names a board, else the query.
    static std::optional<GameLink> fromAddress(std::string_view fragment, std::string_view query);
    // base + "#board=KEY&start=N".
    static std::string make(const std::string& base, const std::string& key, int hole);
    // The starting hole as a number from 1 to 999; nothing for anything else.
    std::optional<int> hole() const;
};
