#pragma once
// The short notice that tells the player their progress is not being kept:
// one line across the top of the screen, above every scene, for a few
// seconds.
#include <string>

void showSaveNotice(const std::string& text);
