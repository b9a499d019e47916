#pragma once
// A game record as scene parameters: the game-over overlay receives the
// record of the game it shows as JSON. Absent or mistyped fields read as
// 0, false or "".
#include <nlohmann/json.hpp>

#include "core/PlayData.h"

void to_json(nlohmann::json& j, const PlayData& playData);
void from_json(const nlohmann::json& j, PlayData& playData);
