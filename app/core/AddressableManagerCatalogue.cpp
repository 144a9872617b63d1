// The start-up asset loader of AddressableManager on the engine's asset catalogue.
#include "app/core/AddressableManager.h"
#include "app/core/OnlineClients.h"

// Reports failure through ok and error, so LoadOne can log the text and try again.
engine::Task<AddressableManager::Loaded> AddressableManager::LoadFromCatalogue(std::string key) {
    auto result = co_await OnlineClients::Assets().Load(std::move(key));
    if (!result.status.ok || !result.asset) co_return Loaded{false, result.status.error, nullptr};
    // A successful load is still refused if the asset is no screen or has no builder, as LoadOne
    // needs something to call.
    if (result.asset->kind != engine::services::Asset::Kind::Screen || !result.asset->builder) {
        co_return Loaded{false, "the asset " + result.asset->key + " is not a screen object", nullptr};
    }
    co_return Loaded{true, "", result.asset->builder};
}
