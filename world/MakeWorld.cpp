#include "world/World.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"

namespace world {

std::unique_ptr<World> MakeWorld(WorldOptions options) {
    auto w = std::make_unique<World>(std::move(options));
    // Each stand-in service is added here.
    w->Add(std::make_unique<ChatService>());
    w->Add(std::make_unique<PushService>());
    return w;
}

}  // namespace world
