#pragma once
// The words that go with the award rosettes on the game-over overlay: which
// records the game set ("NEW BEST TIME"), so a new best is said and not only
// drawn.
#include <string>

#include "core/PlayData.h"
#include "platform/DisplayObject.h"

namespace newbest {

// The line for the records this game set; empty when it set none. A new
// best score always brings its moves and time with it, so it is named alone.
std::string text(const PlayData& game);

// The line in gold lettering, left edge at x and centred on y; an empty Ref
// when the game set no record.
plat::Ref<plat::Text> newLine(plat::Group& parent, const PlayData& game, double x, double y);

}  // namespace newbest
