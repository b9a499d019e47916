#pragma once
// The files the game cannot run without, checked once at start-up: the UI,
// layout and palette sheets, the interface font, the board and peg images.
// Everything else (sounds, songs, banners, backgrounds) is left to its own
// loader, which says so in one line and carries on without it.
#include <string>

namespace plat {
class Engine;
}

// Empty when every required file is there and whole; otherwise one line
// naming the first file that is missing or damaged and what is wrong.
std::string checkRequiredAssets(plat::Engine& engine);

// The same check in parts 0 .. kRequiredAssetParts - 1, in order, each
// giving what checkRequiredAssets would for its files (the browser build
// runs each in a task of its own).
constexpr int kRequiredAssetParts = 4;
std::string checkRequiredAssetsPart(plat::Engine& engine, int part);
