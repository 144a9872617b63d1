// The remote-configuration client of EconomyServices on the engine's online-services client.
#include "app/core/EconomyServices.h"
#include "app/core/OnlineClients.h"

namespace {

engine::Task<std::optional<std::string>> Initialize(std::string environment) {
    auto status = co_await OnlineClients::RemoteConfig().Initialize(std::move(environment));
    if (status.ok) co_return std::nullopt;
    co_return status.error;
}

// Signs in, then starts analytics: events recorded meanwhile wait in its queue and leave with the
// player id the sign-in gave, not without one. Nothing else waits for the sign-in.
engine::Task<void> SignInThenCollect() {
    auto signedIn = co_await OnlineClients::RemoteConfig().SignInAnonymously();
    auto& analytics = OnlineClients::Analytics();
    if (signedIn.status.ok) analytics.SetPlayerId(signedIn.playerId);
    analytics.Start();
    analytics.Flush();
}

engine::Task<EconomyServices::Fetch> FetchConfig(std::string environmentId) {
    auto fetched = co_await OnlineClients::RemoteConfig().Fetch(std::move(environmentId));
    co_return EconomyServices::Fetch{fetched.status.ok, fetched.status.error, fetched.configText};
}

}  // namespace

EconomyServices::Client EconomyServices::EngineClient() {
    Client c;
    c.initialize = Initialize;
    // Data collection starts when the sign-in has answered (above), so it needs no call of its own.
    c.signInAnonymously = [] { SignInThenCollect(); };
    c.fetchConfig = FetchConfig;
    return c;
}
