#pragma once
// One row of the promo table: a game of the studio's and its banner.
#include <string>

struct AdSpec {
    std::string id;        // short key of the game
    std::string filename;  // its 400 x 150 banner: promo/hads/<name>_400x150.jpg
    std::string url;       // the game's page in the store
    std::string title;     // the game's name, for traces
};
