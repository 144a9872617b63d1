#pragma once
// The remote-configuration client: at start-up it connects to the online services, fetches the
// app's configuration once, applies what start-up needs and then answers typed look-ups by key.
// Start-up waits for a non-empty configuration: a failed or empty fetch is retried after 2, 4 and
// 8 s; after that the no-connection screen, with its reload button, is the way out.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/json/Json.h"

class EconomyServices : public engine::Behaviour {
  public:
    // The outcome of one configuration fetch.
    struct Fetch {
        bool ok = false;
        std::string error;
        std::string json;  // the application configuration as JSON text
    };
    // The online services' client. The engine's client is attached at start-up; tests script it.
    struct Client {
        // Initialises the services for an environment name; gives an error text or nothing.
        std::function<engine::Task<std::optional<std::string>>(std::string environment)> initialize;
        std::function<void()> signInAnonymously;
        std::function<void()> startDataCollection;
        // Fetches the configuration of an environment id.
        std::function<engine::Task<Fetch>(std::string environmentId)> fetchConfig;
    };
    static inline Client client;
    // The engine's online-services client, used when no other is attached.
    static Client EngineClient();

    // A weekly list key ("poleIds", "targetGame") holds a bare JSON array; it is read wrapped as
    // {"data": ...} with the plain serialiser.
    struct WeeklyList {
        std::vector<int> data;
        static std::string Wrap(const std::string& array) { return "{\"data\": " + array + "}"; }
        static auto Fields() { return std::tuple{VELMOR_JSON_FIELD(WeeklyList, data)}; }
    };

    // The remote "ReplayGames" settings (plain serialiser).
    struct ReplayGames {
        bool isActive = false;
        int days = 0;
        int askLaterNotification = 0;
        static auto Fields() {
            return std::tuple{VELMOR_JSON_FIELD(ReplayGames, isActive), VELMOR_JSON_FIELD(ReplayGames, days),
                              VELMOR_JSON_FIELD(ReplayGames, askLaterNotification)};
        }
    };
    // Usable from the start: replays off until the remote configuration says otherwise. Each
    // applied configuration sets it (MainManager::replayGames reads it).
    static inline ReplayGames replayGames{false, 0, 0};

    // What applying the configuration shows on the screens above this folder; the landing
    // controller installs these when it wakes (app/startup/LandingManagerShell.cpp).
    struct Screens {
        // The no-connection screen with its reload button.
        void (*showNoConnection)();
        // The remote "debugger" switch is on: the debug console and the dashboard's testing text.
        void (*showDebugger)();
    };
    static inline Screens screens{};

    static inline engine::Handle<EconomyServices> Instance;
    static inline std::string targetEnviroment = "production";
    // Waits before the retries of a failed or empty fetch, in milliseconds.
    static inline std::vector<int> retryDelaysMs{2000, 4000, 8000};

    bool loaded = false;
    int buildNumber = 0;
    int fetchAttempts = 0;

    void Awake() override { Instance = this; }
    void Start() override;

    // Handles one completed fetch. Returns whether a non-empty configuration was applied.
    bool ApplyRemoteSettings(const Fetch& response);

    bool GetRemoteBool(const std::string& key) const;
    int GetRemoteInt(const std::string& key) const;
    float GetRemoteFloat(const std::string& key) const;
    std::string GetRemoteString(const std::string& key) const;
    // The value's JSON text; "{}" when missing.
    std::string GetRemoteJson(const std::string& key) const;
    // Entry `weekday` (Monday = 0) of a weekly list key ("poleIds", "targetGame"): nothing, with a
    // warning, when the value is not a list of seven or more numbers.
    std::optional<int> GetRemoteWeekdayEntry(const std::string& key, int weekday) const;

    // The same look-ups through the instance, with the defaults when there is none yet.
    static bool RemoteBool(const std::string& key) { return Instance ? Instance->GetRemoteBool(key) : false; }
    static int RemoteInt(const std::string& key) { return Instance ? Instance->GetRemoteInt(key) : 0; }
    static std::string RemoteJson(const std::string& key) {
        return Instance ? Instance->GetRemoteJson(key) : "{}";
    }

  private:
    engine::Task<void> Connect();
    const engine::json::Value* Find(const std::string& key) const;

    engine::json::Value config_ = engine::json::Value::object();
};
