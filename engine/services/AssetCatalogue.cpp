/*
 * Resolves an asset key in three steps: the process-wide cache, then the registered screen
 * builders, then a request to the asset service. Both kinds of result end up in the cache as
 * shared, read-only assets, so later loads of the key get the same object. One mutex guards the
 * cache and the builders, and it is held only for the lookups and inserts, not while a request is
 * on its way.
 */
#include "engine/services/AssetCatalogue.h"
#include "engine/net/HttpClient.h"

#include <mutex>

namespace engine::services {

namespace {

struct Registry {
    std::mutex mutex;
    std::map<std::string, ScreenBuilder> screens;
    std::map<std::string, std::shared_ptr<const Asset>> cache;
};

// Built on the first call, so screens can be registered during static initialisation, whatever the
// order of the source files.
Registry& R() {
    static Registry r;
    return r;
}

// The key's request path, or nothing when a part is empty, "." or "..".
std::optional<std::string> KeyPath(const std::string& key) {
    if (key.empty()) return std::nullopt;
    std::string path;
    size_t start = 0;
    while (start <= key.size()) {
        size_t end = key.find('/', start);
        if (end == std::string::npos) end = key.size();
        std::string part = key.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return std::nullopt;
        path += "/" + net::PercentEncode(part);
        // Steps past the slash. For "a/" this gives start 2, equal to the size, so the loop runs
        // once more, finds an empty part and rejects the key; for "a/b" it ends at 4 and the path
        // is "/a/b".
        start = end + 1;
    }
    return path;
}

}  // namespace

AssetCatalogue::AssetCatalogue(std::string baseUrl, std::shared_ptr<net::HttpClient> http)
    : baseUrl_(std::move(baseUrl)), http_(http ? std::move(http) : net::HttpClient::Default()) {}

void AssetCatalogue::RegisterScreen(std::string key, ScreenBuilder builder) {
    std::lock_guard lock(R().mutex);
    // The cached asset holds a copy of the old builder and would win over the new one in LoadTask.
    // Erasing comes first because the next line moves the key away.
    R().cache.erase(key);
    R().screens[std::move(key)] = std::move(builder);
}

void AssetCatalogue::UnregisterScreen(const std::string& key) {
    std::lock_guard lock(R().mutex);
    R().screens.erase(key);
    R().cache.erase(key);
}

void AssetCatalogue::ClearCache() {
    std::lock_guard lock(R().mutex);
    R().cache.clear();
}

bool AssetCatalogue::IsCached(const std::string& key) {
    std::lock_guard lock(R().mutex);
    return R().cache.count(key) > 0;
}

// The task gets its own copies of the address, client and key, so it doesn't depend on this
// catalogue staying alive.
Task<AssetResult> AssetCatalogue::Load(std::string key) { return LoadTask(baseUrl_, http_, std::move(key)); }

Task<AssetResult> AssetCatalogue::LoadTask(std::string baseUrl, std::shared_ptr<net::HttpClient> http,
                                           std::string key) {
    AssetResult out;
    {
        // The block ends the lock before the co_await below; holding it there would block other
        // loads and could unlock on another thread.
        std::lock_guard lock(R().mutex);
        if (auto it = R().cache.find(key); it != R().cache.end()) {
            out.status = ServiceStatus::Ok();
            out.asset = it->second;
            out.fromCache = true;
        } else if (auto screen = R().screens.find(key); screen != R().screens.end()) {
            auto asset = std::make_shared<Asset>();
            asset->key = key;
            asset->kind = Asset::Kind::Screen;
            asset->builder = screen->second;
            R().cache[key] = asset;
            out.status = ServiceStatus::Ok();
            out.asset = asset;
        }
    }
    if (out.asset) co_return out;

    auto path = KeyPath(key);
    if (!path) {
        out.status = ServiceStatus::Failed(0, "not an asset key: " + key);
        co_return out;
    }
    net::HttpRequest request;
    request.url = baseUrl + *path;
    request.responseKind = net::ResponseKind::Bytes;
    request.timeoutSeconds = kTimeoutSeconds;
    request.wantHeaders = true;
    net::HttpResult result = co_await http->Send(std::move(request));
    out.status = ServiceStatus::From(result);
    // Failures are not cached, so the next load of the key asks the service again.
    if (!out.status.ok) co_return out;
    auto asset = std::make_shared<Asset>();
    asset->key = key;
    asset->kind = Asset::Kind::File;
    asset->bytes = std::move(result.bytes);
    asset->contentType = result.Header("Content-Type").value_or("");
    {
        // Two loads of one key may race; the first to arrive is the one everybody keeps.
        std::lock_guard lock(R().mutex);
        // emplace leaves an existing entry alone. The later of two racing loads drops its own
        // bytes, returns the first one's asset and reports fromCache as true, although it made a
        // request.
        auto [it, inserted] = R().cache.emplace(key, asset);
        out.asset = it->second;
        out.fromCache = !inserted;
    }
    co_return out;
}

}  // namespace engine::services
