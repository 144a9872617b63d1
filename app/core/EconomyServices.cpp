/*
 * Fetches the remote configuration at start-up, retrying after set delays, and answers typed
 * lookups from the last one accepted. Start launches Connect, which prepares the service client
 * and passes each fetch to ApplyRemoteSettings until one succeeds or the delays run out; then it
 * shows the no-connection screen. The getters all go through config_ and fall back to a default
 * when a key is missing or has the wrong type.
 */
#include "app/core/EconomyServices.h"

#include "app/core/AddressableManager.h"
#include "engine/core/Log.h"
#include "engine/settings/Settings.h"

void EconomyServices::Start() {
    // fetchConfig decides for the whole client: if it was set beforehand, the other hooks are kept
    // too, even empty ones.
    if (!client.fetchConfig) client = EngineClient();
    // Not awaited, so Start can return before the configuration has arrived.
    Connect();
}

engine::Task<void> EconomyServices::Connect() {
    auto self = co_await engine::Bind(this);
    engine::Log::Info("[App Steps] LGS connecting...");
    if (client.initialize) {
        auto failure = co_await client.initialize(targetEnviroment);
        // A failed initialisation is only logged; sign-in and the fetches still follow.
        if (failure) {
            engine::Log::Error("Fatal error: Couldn't set environment with ludra services");
            engine::Log::Error(*failure);
        }
    }
    if (client.signInAnonymously) client.signInAnonymously();
    if (client.startDataCollection) client.startDataCollection();
    std::string environmentId =
        engine::Settings::RemoteConfigEnvironmentId(targetEnviroment == "staging" ? "staging" : "production");
    engine::Log::Info("LGS environment: {}", targetEnviroment);

    // The first try has no delay before it, so there is one more attempt than there are delays:
    // three delays allow four fetches.
    for (size_t retry = 0;; ++retry) {
        Fetch fetch;
        ++fetchAttempts;
        if (client.fetchConfig) {
            fetch = co_await client.fetchConfig(environmentId);
        } else {
            fetch.error = "no remote-configuration client";
        }
        if (ApplyRemoteSettings(fetch)) co_return;
        if (retry >= retryDelaysMs.size()) break;
        co_await engine::Delay(retryDelaysMs[retry]);
    }
    engine::Log::Error("The remote configuration did not arrive; showing the no-connection screen");
    if (screens.showNoConnection) screens.showNoConnection();
}

// True ends the retries in Connect. A failed fetch or unparsable text returns before config_ is
// touched, so earlier values stay readable.
bool EconomyServices::ApplyRemoteSettings(const Fetch& response) {
    if (!response.ok) {
        engine::Log::Error("Failed to load the RC we need to retry!!!");
        if (!response.error.empty()) engine::Log::Error(response.error);
        return false;
    }
    engine::json::Value parsed;
    try {
        parsed = engine::json::Value::parse(response.json);
    } catch (const std::exception& e) {
        engine::Log::Error("Failed to load the RC we need to retry!!!");
        engine::Log::Error(e.what());
        return false;
    }
    // An array or a bare number has no keys to look up, so it is treated as an empty
    // configuration.
    if (!parsed.is_object()) parsed = engine::json::Value::object();
    config_ = std::move(parsed);
    std::string text = config_.dump();
    engine::Log::Info(text);
    bool applied = false;
    // An empty object does not count as loaded, so Connect tries again. Setting the flag limits
    // InstantIt to the first real configuration, and config_ is already stored when it runs.
    if (text != "{}" && !loaded) {
        loaded = true;
        applied = true;
        engine::Log::Info("[App Steps] LGS connected");
        if (auto* assets = AddressableManager::Instance.Get()) assets->InstantIt();
    }
    buildNumber = GetRemoteInt("Build");
    if (GetRemoteBool("debugger") && screens.showDebugger) screens.showDebugger();
    auto replay = engine::json::FromPlainJson<ReplayGames>(GetRemoteJson("ReplayGames"));
    if (replay.Ok() && replay.value) {
        replayGames = *replay.value;
    } else {
        engine::Log::Warning("ReplayGames is not a replay record: {}", replay.error);
        replayGames = ReplayGames{};
    }
    return applied || loaded;
}

// The pointer leads into config_ and must not be kept past the next ApplyRemoteSettings, which
// replaces it.
const engine::json::Value* EconomyServices::Find(const std::string& key) const {
    auto it = config_.find(key);
    return it == config_.end() ? nullptr : &*it;
}

// Only a JSON boolean counts: 1 or the text "true" gives false.
bool EconomyServices::GetRemoteBool(const std::string& key) const {
    auto* v = Find(key);
    return v && v->is_boolean() ? v->get<bool>() : false;
}

int EconomyServices::GetRemoteInt(const std::string& key) const {
    auto* v = Find(key);
    if (!v || !v->is_number()) return 0;
    // A fraction is cut towards zero: 3.9 gives 3.
    return v->is_number_integer() ? v->get<int>() : static_cast<int>(v->get<double>());
}

float EconomyServices::GetRemoteFloat(const std::string& key) const {
    auto* v = Find(key);
    return v && v->is_number() ? v->get<float>() : 0.0f;
}

std::string EconomyServices::GetRemoteString(const std::string& key) const {
    auto* v = Find(key);
    return v && v->is_string() ? v->get<std::string>() : "";
}

// Returns JSON text for the caller to parse. A text value is passed on unparsed, so it may turn
// out not to be valid JSON.
std::string EconomyServices::GetRemoteJson(const std::string& key) const {
    auto* v = Find(key);
    if (!v || v->is_null()) return "{}";
    // A JSON value may arrive as a text holding the JSON.
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

std::optional<int> EconomyServices::GetRemoteWeekdayEntry(const std::string& key, int weekday) const {
    auto read = engine::json::FromPlainJson<WeeklyList>(WeeklyList::Wrap(GetRemoteJson(key)));
    if (!read.Ok() || !read.value) {
        engine::Log::Warning("remote \"{}\" is not a list of numbers: {}", key, read.error);
        return std::nullopt;
    }
    const auto& list = read.value->data;
    // A list shorter than a week is refused outright: with six entries even weekday 2 gives no
    // value. The negative check must come before the cast to size_t below.
    if (list.size() < 7 || weekday < 0 || weekday >= static_cast<int>(list.size())) {
        engine::Log::Warning("remote \"{}\" has no entry for weekday {} ({} entries)", key, weekday,
                             list.size());
        return std::nullopt;
    }
    return list[static_cast<size_t>(weekday)];
}
