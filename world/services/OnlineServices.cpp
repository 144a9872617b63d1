/*
 * Serves the start-up calls of an app: initialisation, anonymous sign-in and the fetch of a remote
 * configuration. Open records the content folder and builds the map from environment id to file
 * name, which Config uses later. A fetch goes through Config, which prefers an override set by
 * SetConfig and otherwise reads a JSON file. The mutex guards the overrides and the sign-in count.
 * The id map has no lock and is filled in Open, so Open must be finished before requests arrive.
 */
#include "world/services/OnlineServices.h"

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "world/World.h"
#include "world/rest/JsonBody.h"

namespace world {

namespace {

// Returns exactly `length` hex digits, so 32 gives 32 characters. The generator is per thread,
// which lets concurrent handlers draw from it without a lock.
std::string RandomHex(size_t length) {
    static constexpr char kHex[] = "0123456789abcdef";
    thread_local std::mt19937_64 rng{std::random_device{}()};
    std::uniform_int_distribution<int> pick(0, 15);
    std::string out(length, '0');
    for (auto& c : out) c = kHex[pick(rng)];
    return out;
}

}  // namespace

// Config builds a file name from text that passed this check, so letting "." or "/" through would
// allow paths outside the configuration folder. The explicit ranges also keep the result
// independent of the locale.
bool OnlineServices::IsEnvironmentName(const std::string& text) {
    if (text.empty() || text.size() > 64) return false;
    for (char c : text) {
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                  c == '_';
        if (!ok) return false;
    }
    return true;
}

void OnlineServices::Open(World& world) {
    contentDir_ = world.ContentDir();
    admin_ = world.options().admin;
    // The content names each file after its environment; the shared settings map each name to
    // the id the app fetches with.
    for (const char* name : {"production", "staging"}) {
        // The try block sits inside the loop, so a missing id for one environment still leaves the
        // other one mapped.
        try {
            environmentNames_[engine::Settings::RemoteConfigEnvironmentId(name)] = name;
        } catch (const std::exception& e) {
            engine::Log::Warning("[world] no environment id for {} in the settings: {}", name, e.what());
        }
    }
}

// The id map stays, because it comes from the settings and Open fills it, not the tests.
void OnlineServices::Reset() {
    std::lock_guard lock(mutex_);
    overrides_.clear();
    signIns_ = 0;
}

void OnlineServices::SetConfig(const std::string& environmentId, nlohmann::ordered_json config) {
    std::lock_guard lock(mutex_);
    overrides_[environmentId] = std::move(config);
}

int OnlineServices::signIns() const {
    std::lock_guard lock(mutex_);
    return signIns_;
}

// Looks in three places in order: the override, the file named after the id, and the file of the
// environment the id is mapped to. Files are read again on each call, so an edited file shows up
// at the next fetch.
std::optional<nlohmann::ordered_json> OnlineServices::Config(const std::string& environmentId) {
    if (!IsEnvironmentName(environmentId)) return std::nullopt;
    {
        std::lock_guard lock(mutex_);
        if (auto it = overrides_.find(environmentId); it != overrides_.end()) return it->second;
    }
    // The id has been checked to be a plain name, so it names a file of this folder only.
    auto folder = std::filesystem::path(contentDir_) / "remote-config";
    auto path = folder / (environmentId + ".json");
    // With an error code, the file check reports a missing folder or file as false instead of
    // throwing.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        // For example, if the settings give "staging" the id "abc" and there is no abc.json, the
        // path becomes staging.json. An id without a mapping has no configuration.
        auto name = environmentNames_.find(environmentId);
        if (name == environmentNames_.end()) return std::nullopt;
        path = folder / (name->second + ".json");
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::stringstream text;
    text << in.rdbuf();
    // Passing false turns parse exceptions off, so broken text comes back as a discarded value.
    // The next test catches that as well as valid JSON of another kind, such as an array.
    auto config = nlohmann::ordered_json::parse(text.str(), nullptr, false);
    if (config.is_discarded() || !config.is_object()) {
        engine::Log::Error("[world] remote configuration {} is not a JSON object", path.string());
        return std::nullopt;
    }
    return config;
}

void OnlineServices::Register(httplib::Server& server) {
    // Nothing is remembered here: the name is checked and echoed, and later calls do not depend on
    // it.
    server.Post("/config/initialize", [](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        auto name = rest::TextOf(*body, "environment");
        if (!name || !IsEnvironmentName(*name))
            return SendError(res, 400, "\"environment\" must be an environment name");
        SendJson(res, nlohmann::ordered_json{{"environment", *name}, {"initialized", true}}.dump());
    });

    // The request body is ignored. Each call returns a fresh random player id and token, which are
    // not stored, and only the count remains.
    server.Post("/config/auth/anonymous", [this](const httplib::Request&, httplib::Response& res) {
        {
            std::lock_guard lock(mutex_);
            ++signIns_;
        }
        SendJson(res, nlohmann::ordered_json{{"playerId", RandomHex(32)}, {"idToken", RandomHex(64)}}.dump());
    });

    // {"environmentId": id, "userAttributes": {}, "appAttributes": {}} -> {"environmentId": id, "config":
    // {...}}
    server.Post("/config/fetch", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        auto id = rest::TextOf(*body, "environmentId");
        if (!id || !IsEnvironmentName(*id))
            return SendError(res, 400, "\"environmentId\" must be an environment id");
        auto config = Config(*id);
        // A file that exists but cannot be read as a JSON object also ends in this 404, and the
        // log then tells the two cases apart.
        if (!config) return SendError(res, 404, "no configuration for environment " + *id);
        SendJson(res, nlohmann::ordered_json{{"environmentId", *id}, {"config", *config}}.dump());
    });

    if (!admin_) return;
    // The pattern admits the same characters as IsEnvironmentName. ReadObject has already made
    // sure that the body is an object, so what SetConfig stores here has the same form as a
    // configuration read from a file.
    server.Post(R"(/admin/remote-config/([A-Za-z0-9_-]+))",
                [this](const httplib::Request& req, httplib::Response& res) {
                    auto body = rest::ReadObject(req, res);
                    if (!body) return;
                    SetConfig(req.matches[1], *body);
                    SendJson(res, R"({"ok":true})");
                });
}

}  // namespace world
