/*
 * Chooses an ad network that the caller then owns; the house one works on the engine's display,
 * events, timers and random source.
 */
#include "platform/AdNetwork.h"

#include "platform/Engine.h"
#include "platform/services/HouseAdNetwork.h"
#include "platform/services/NullAdNetwork.h"

namespace plat {

std::unique_ptr<AdNetwork> makeAdNetwork(Engine& engine) {
    if (engine.device().isSimulator) return std::make_unique<NullAdNetwork>();
    return std::make_unique<HouseAdNetwork>(engine.display(), engine.events(), engine.timers(), engine.random());
}

}  // namespace plat
