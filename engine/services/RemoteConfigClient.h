#pragma once
// The client of the online services' start-up calls and remote configuration: initialise for an
// environment name, sign in anonymously, fetch the configuration of an environment id, then
// answer typed look-ups by key, each with a default for a missing key or a value of another type.
// Calls are made on the UI thread; their tasks complete there. The client may be destroyed while
// a call is in flight: the call then completes without touching it.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/services/ServiceStatus.h"

namespace engine::services {

struct SignInResult {
    ServiceStatus status;
    std::string playerId;
};

struct FetchResult {
    ServiceStatus status;
    // The fetched configuration as JSON text ("{}" for an empty one); empty when it failed.
    std::string configText;
};

class RemoteConfigClient {
  public:
    // `baseUrl` without a trailing slash (the settings' "remoteConfig.baseUrl"); `http` null
    // means the process-wide client.
    explicit RemoteConfigClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http = nullptr);

    Task<ServiceStatus> Initialize(std::string environmentName);
    Task<SignInResult> SignInAnonymously();
    // Replaces the held configuration on success; a failure leaves the last one in place.
    Task<FetchResult> Fetch(std::string environmentId);

    bool initialized() const { return state_->initialized; }
    const std::string& playerId() const { return state_->playerId; }
    bool HasConfig() const { return state_->fetched; }
    // The held configuration as JSON text, "{}" before any fetch.
    std::string ConfigText() const;

    bool GetBool(const std::string& key, bool fallback = false) const;
    int GetInt(const std::string& key, int fallback = 0) const;
    float GetFloat(const std::string& key, float fallback = 0) const;
    std::string GetString(const std::string& key, std::string fallback = "") const;
    // A JSON value's text: a string value is taken as JSON text already; other values are written out.
    std::string GetJson(const std::string& key, std::string fallback = "{}") const;

    static constexpr double kTimeoutSeconds = 30;

  private:
    struct State {
        std::string baseUrl;
        std::shared_ptr<net::HttpClient> http;
        bool initialized = false;
        bool fetched = false;
        std::string playerId;
        nlohmann::ordered_json config = nlohmann::ordered_json::object();
    };
    static Task<ServiceStatus> InitializeTask(std::shared_ptr<State> state, std::string environmentName);
    static Task<SignInResult> SignInTask(std::shared_ptr<State> state);
    static Task<FetchResult> FetchTask(std::shared_ptr<State> state, std::string environmentId);
    const nlohmann::ordered_json* Find(const std::string& key) const;

    std::shared_ptr<State> state_;
};

}  // namespace engine::services
