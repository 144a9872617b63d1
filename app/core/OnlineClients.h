#pragma once
// The engine's clients of the online services this run talks to (remote configuration,
// analytics, the asset catalogue, attribution), each made on first use at the address the settings give, and
// made again when that address changes (a test that moves the world).
#include "engine/push/PushClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AssetCatalogue.h"
#include "engine/services/AttributionClient.h"
#include "engine/services/RemoteConfigClient.h"

class OnlineClients {
  public:
    static engine::services::RemoteConfigClient& RemoteConfig();
    static engine::services::AnalyticsClient& Analytics();
    static engine::services::AssetCatalogue& Assets();
    // Started when made: the attribution service's client sends from the app's first frame.
    static engine::services::AttributionClient& Attribution();
    // Records the attribution event of `role` ("PairingComplete"), its token read from the settings.
    static void TrackAttribution(std::string_view role);
    // The push library of this device (not subscribed until someone calls Initialize()).
    static engine::push::PushClient& Push();
    // Drops the push library (its long-poll ends); the next use makes and subscribes a new one.
    static void ResetPush();
};
