/*
 * Builds a World from the options and gives it its nine services, none of them opened yet. The
 * order of the Add calls is the order in which the world opens, registers, stops and resets them.
 * The caller owns the result and still has to call Start.
 */
#include "world/World.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"
#include "world/rest/RestService.h"
#include "world/services/AnalyticsSink.h"
#include "world/services/AssetFiles.h"
#include "world/services/AttributionSink.h"
#include "world/services/FacebookGraph.h"
#include "world/services/Geolocation.h"
#include "world/services/OnlineServices.h"

namespace world {

std::unique_ptr<World> MakeWorld(WorldOptions options) {
    auto w = std::make_unique<World>(std::move(options));
    // Each stand-in service is added here.
    w->Add(std::make_unique<RestService>());
    w->Add(std::make_unique<ChatService>());
    w->Add(std::make_unique<PushService>());
    w->Add(std::make_unique<OnlineServices>());
    w->Add(std::make_unique<AnalyticsSink>());
    w->Add(std::make_unique<Geolocation>());
    w->Add(std::make_unique<AssetFiles>());
    w->Add(std::make_unique<AttributionSink>());
    w->Add(std::make_unique<FacebookGraph>());
    return w;
}

}  // namespace world
