// The remote-configuration client of EconomyServices on the engine's online-services client.
#include "app/core/EconomyServices.h"
#include "app/core/OnlineClients.h"

namespace {

engine::Task<std::optional<std::string>> Initialize(std::string environment) {
    auto status = co_await OnlineClients::RemoteConfig().Initialize(std::move(environment));
    if (status.ok) co_return std::nullopt;
    co_return status.error;
}

// Signs in and hands the player id to analytics; nothing waits for it.
engine::Task<void> SignIn() {
    auto signedIn = co_await OnlineClients::RemoteConfig().SignInAnonymously();
    if (signedIn.status.ok) OnlineClients::Analytics().SetPlayerId(signedIn.playerId);
}

engine::Task<EconomyServices::Fetch> FetchConfig(std::string environmentId) {
    auto fetched = co_await OnlineClients::RemoteConfig().Fetch(std::move(environmentId));
    co_return EconomyServices::Fetch{fetched.status.ok, fetched.status.error, fetched.configText};
}

}  // namespace

EconomyServices::Client EconomyServices::EngineClient() {
    Client c;
    c.initialize = Initialize;
    c.signInAnonymously = [] { SignIn(); };
    c.startDataCollection = [] { OnlineClients::Analytics().Start(); };
    c.fetchConfig = FetchConfig;
    return c;
}
