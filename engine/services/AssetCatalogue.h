#pragma once
// The asset catalogue: loads assets by key. An asset is either a screen builder registered in
// code under its key, or a file the asset service serves at "<baseUrl>/<key>". Loads run
// concurrently and each completes or fails on its own. Loaded assets stay in a process-wide
// cache, so a reloaded scene finds them again without a request. UI thread only.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/services/ServiceStatus.h"

namespace engine {
class SceneObject;
}

namespace engine::services {

// Builds a screen's objects under `parent` and returns its root.
using ScreenBuilder = std::function<SceneObject*(SceneObject& parent)>;

struct Asset {
    enum class Kind { Screen, File };
    std::string key;
    Kind kind = Kind::File;
    ScreenBuilder builder;       // Screen
    std::vector<uint8_t> bytes;  // File
    std::string contentType;     // File

    std::string Text() const { return std::string(bytes.begin(), bytes.end()); }
};

struct AssetResult {
    ServiceStatus status;
    std::shared_ptr<const Asset> asset;  // set when status.ok
    bool fromCache = false;
};

class AssetCatalogue {
  public:
    static constexpr double kTimeoutSeconds = 60;

    // `baseUrl` without a trailing slash (the settings' "assets.baseUrl").
    explicit AssetCatalogue(std::string baseUrl, std::shared_ptr<net::HttpClient> http = nullptr);

    // Registers (or replaces) the screen builder of a key, for every catalogue of the process.
    static void RegisterScreen(std::string key, ScreenBuilder builder);
    static void UnregisterScreen(const std::string& key);
    // Drops every cached asset (tests); registered screens stay.
    static void ClearCache();
    static bool IsCached(const std::string& key);

    // A registered screen or a cached asset completes at once; a file is requested. Keys are
    // relative paths: each part is sent escaped, and a key with an empty, "." or ".." part fails
    // without a request.
    Task<AssetResult> Load(std::string key);

  private:
    static Task<AssetResult> LoadTask(std::string baseUrl, std::shared_ptr<net::HttpClient> http,
                                      std::string key);

    std::string baseUrl_;
    std::shared_ptr<net::HttpClient> http_;
};

}  // namespace engine::services
