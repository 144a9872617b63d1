#include "world/World.h"

namespace world {

std::unique_ptr<World> MakeWorld(WorldOptions options) {
    auto w = std::make_unique<World>(std::move(options));
    // Each stand-in service is added here.
    return w;
}

}  // namespace world
