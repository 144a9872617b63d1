#pragma once
// The engine maker's online services as start-up uses them, under "/config": initialisation for
// an environment name (POST /config/initialize {"environment": name}), anonymous sign-in
// (POST /config/auth/anonymous -> {"playerId", "idToken"}), and the remote configuration of an
// environment id (POST /config/fetch {"environmentId": id, "userAttributes": {}, "appAttributes": {}}
// -> {"environmentId": id, "config": {...}}), read from content/remote-config/<id>.json, or from
// <name>.json for the environment the shared settings give that id (a test may replace it through
// SetConfig or POST /admin/remote-config/<id>).
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "world/Service.h"

namespace world {

class OnlineServices : public Service {
  public:
    std::string Name() const override { return "online"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;

    // Replaces the configuration of an environment id until the next reset.
    void SetConfig(const std::string& environmentId, nlohmann::ordered_json config);
    // The configuration an environment id fetches, or nothing when it has none.
    std::optional<nlohmann::ordered_json> Config(const std::string& environmentId);
    int signIns() const;

    // Environment names and ids: letters, digits, "-" and "_", at most 64.
    static bool IsEnvironmentName(const std::string& text);

  private:
    std::string contentDir_;
    bool admin_ = false;
    mutable std::mutex mutex_;
    std::map<std::string, nlohmann::ordered_json> overrides_;
    std::map<std::string, std::string> environmentNames_;  // environment id -> file name
    int signIns_ = 0;
};

}  // namespace world
