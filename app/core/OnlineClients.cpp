/*
 * Keeps one lazily made client per online service and returns references to it. Each accessor
 * reads its base address from the settings on every call and replaces the client when that differs
 * from the stored address. A replaced client is destroyed, so callers should ask again for each
 * use and not store the reference. Attribution and push clients are also started or initialised as
 * they are made.
 */
#include "app/core/OnlineClients.h"

#include <memory>
#include <string>

#include "app/core/AppSettings.h"
#include "engine/settings/Settings.h"

namespace {

// Both references are the calling accessor's own statics. With no client yet, one is made whatever
// the stored address says.
template <class T>
T& ClientAt(std::unique_ptr<T>& client, std::string& address, const std::string& current) {
    if (!client || address != current) {
        address = current;
        client = std::make_unique<T>(current);
    }
    return *client;
}

}  // namespace

engine::services::RemoteConfigClient& OnlineClients::RemoteConfig() {
    static std::unique_ptr<engine::services::RemoteConfigClient> client;
    static std::string address;
    return ClientAt(client, address, engine::Settings::RemoteConfigBaseUrl());
}

engine::services::AnalyticsClient& OnlineClients::Analytics() {
    static std::unique_ptr<engine::services::AnalyticsClient> client;
    static std::string address;
    return ClientAt(client, address, engine::Settings::AnalyticsBaseUrl());
}

engine::services::AssetCatalogue& OnlineClients::Assets() {
    static std::unique_ptr<engine::services::AssetCatalogue> client;
    static std::string address;
    return ClientAt(client, address, engine::Settings::AssetsBaseUrl());
}

engine::services::AttributionClient& OnlineClients::Attribution() {
    static std::unique_ptr<engine::services::AttributionClient> client;
    static std::string address;
    const std::string current = engine::Settings::AttributionBaseUrl();
    if (!client || address != current) {
        address = current;
        // The token is read only here, so a new token takes effect when the next client is made.
        client = std::make_unique<engine::services::AttributionClient>(
            current, engine::Settings::GetText("attribution.appToken"));
        client->Start();
    }
    return *client;
}

void OnlineClients::TrackAttribution(std::string_view role) {
    Attribution().TrackEvent(AppSettings::AttributionToken(role));
}

namespace {
// At namespace level, not inside Push() like the others, because ResetPush() must reach them.
std::unique_ptr<engine::push::PushClient> pushClient;
std::string pushAddress;
}  // namespace

void OnlineClients::ResetPush() {
    pushClient.reset();
    pushAddress.clear();
}

engine::push::PushClient& OnlineClients::Push() {
    auto& client = pushClient;
    auto& address = pushAddress;
    const std::string current = engine::Settings::PushBaseUrl();
    if (!client || address != current) {
        address = current;
        client = std::make_unique<engine::push::PushClient>(current, engine::Settings::PushAppId());
        client->Initialize();
    }
    return *client;
}
