#pragma once
// The browser build's second asset package (web/late.js fetches it and adds
// its files under /assets). Internal to the platform.
#include "platform/LateAssets.h"

namespace plat {

// Marks the package as still to come; request() then asks the page for it.
void expectLateAssets(LateAssets& late);

}  // namespace plat
