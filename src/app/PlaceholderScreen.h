#pragma once
// A plain first screen: a tinted backdrop and the game's name.
#include "platform/Engine.h"

void showPlaceholderScreen(plat::Engine& engine);
