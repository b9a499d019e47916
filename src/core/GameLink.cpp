/*
 * Reads and writes the link parameters that name a board and a starting hole. fromAddress hands
 * the fragment and then the query to parse, which splits the pairs and decodes them. The start
 * stays text until hole() is asked for a number, so a bad start does not lose the board. What make
 * encodes, parse decodes to the same key.
 */
#include "core/GameLink.h"

#include <cctype>

namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::string decode(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '+') {
            // A percent sign without two hex digits after it stays as text: "50%" is unchanged,
            // while "%2B" gives "+".
            out += ' ';
        } else if (s[i] == '%' && i + 2 < s.size() && hexValue(s[i + 1]) >= 0 &&
                   hexValue(s[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 1]) * 16 + hexValue(s[i + 2]));
            i += 2;
        } else {
            out += s[i];
        }
    }
    return out;
}

std::string encode(const std::string& s) {
    static const char* kHex = "0123456789ABCDEF";
    std::string out;
    // isalnum needs a value in the unsigned char range, and the kHex index must not be negative.
    for (unsigned char c : s) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

std::optional<GameLink> GameLink::parse(std::string_view params) {
    GameLink link;
    bool hasBoard = false;
    while (!params.empty()) {
        const std::size_t amp = params.find('&');
        const std::string_view pair = params.substr(0, amp);
        // After the last pair params becomes empty, which ends the loop. When a key is repeated,
        // the last one wins.
        params = amp == std::string_view::npos ? std::string_view{} : params.substr(amp + 1);
        const std::size_t eq = pair.find('=');
        if (eq == std::string_view::npos) continue;
        const std::string key = decode(pair.substr(0, eq));
        if (key == "board") {
            link.board = decode(pair.substr(eq + 1));
            hasBoard = true;
        } else if (key == "start") {
            link.start = decode(pair.substr(eq + 1));
        }
    }
    // "board=" with an empty value still counts as a board.
    if (!hasBoard) return std::nullopt;
    return link;
}

std::optional<GameLink> GameLink::fromAddress(std::string_view fragment, std::string_view query) {
    if (std::optional<GameLink> l = parse(fragment)) return l;
    return parse(query);
}

std::string GameLink::make(const std::string& base, const std::string& key, int hole) {
    return base + "#board=" + encode(key) + "&start=" + std::to_string(hole);
}

std::optional<int> GameLink::hole() const {
    // Three digits at most keep n from overflowing. "007" gives 7; "0" is refused below.
    if (start.empty() || start.size() > 3) return std::nullopt;
    int n = 0;
    for (char c : start) {
        if (c < '0' || c > '9') return std::nullopt;
        n = n * 10 + (c - '0');
    }
    if (n < 1) return std::nullopt;
    return n;
}
