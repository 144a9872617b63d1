/*
 * Answers location lookups with one configured place, provided the caller presents the access key.
 * Open takes the key from the settings unless one is already set, and SetDefault or the admin
 * route changes the place. The mutex guards the key, the place and the request count, which
 * handlers and direct callers share. The admin flag is read in Register, so Open has to come
 * first.
 */
#include "world/services/Geolocation.h"

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/settings/Settings.h"
#include "world/World.h"
#include "world/rest/JsonBody.h"

namespace world {

using Json = nlohmann::ordered_json;

void Geolocation::Open(World& world) {
    admin_ = world.options().admin;
    std::lock_guard lock(mutex_);
    // A key given through SetKey before Open is kept, and opening again does not replace it.
    if (!key_.empty()) return;
    try {
        key_ = engine::Settings::GeolocationKey();
    } catch (const std::exception& e) {
        // A missing setting does not stop start-up: the key stays empty, and the lookup handler
        // refuses requests until SetKey supplies one.
        engine::Log::Warning("[world] no geolocation key in the settings ({}); every lookup is refused",
                             e.what());
    }
}

void Geolocation::SetKey(std::string key) {
    std::lock_guard lock(mutex_);
    key_ = std::move(key);
}

// Restores the built-in place from GeoLocation's initialisers and zeroes the count. The key is
// configuration, not test state, so it survives.
void Geolocation::Reset() {
    std::lock_guard lock(mutex_);
    location_ = {};
    requests_ = 0;
}

void Geolocation::SetDefault(GeoLocation location) {
    std::lock_guard lock(mutex_);
    location_ = std::move(location);
}

GeoLocation Geolocation::Default() const {
    std::lock_guard lock(mutex_);
    return location_;
}

int Geolocation::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

void Geolocation::Register(httplib::Server& server) {
    auto answer = [this](const httplib::Request& req, httplib::Response& res) {
        if (req.body.size() > rest::kMaxBodyBytes) return SendError(res, 413, "request body too large");
        bool keyOk = false;
        {
            std::lock_guard lock(mutex_);
            // The test for an empty key is needed because a request without "key" also yields an
            // empty string, which would otherwise match.
            keyOk = !key_.empty() && req.get_param_value("key") == key_;
        }
        if (!keyOk) {
            res.status = 401;
            res.set_content(Json{{"status", "fail"}, {"message", "invalid key"}}.dump(), "application/json");
            return;
        }
        GeoLocation where;
        {
            std::lock_guard lock(mutex_);
            // Reached after the key check, so refused calls are not counted. The place is copied
            // under the same lock, which keeps its four fields consistent if SetDefault runs
            // meanwhile.
            ++requests_;
            where = location_;
        }
        // "query" carries the caller's own address, but the place does not depend on it.
        res.set_content(Json{{"status", "success"},
                             {"country", where.country},
                             {"countryCode", where.countryCode},
                             {"regionName", where.region},
                             {"city", where.city},
                             {"query", req.remote_addr}}
                            .dump(),
                        "application/json");
    };
    server.Post("/geo/json/", answer);
    server.Get("/geo/json/", answer);

    if (!admin_) return;
    // {"country": ..., "countryCode": ..., "city": ..., "region": ...}
    server.Post("/admin/geo", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
        using rest::Kind;
        if (auto problem = rest::CheckFields(*body, {{"country", Kind::String},
                                                     {"countryCode", Kind::String},
                                                     {"region", Kind::String},
                                                     {"city", Kind::String}}))
            return SendError(res, 400, *problem);
        // Starts from the built-in place, not the current one, so omitted fields go back to their
        // initial values. Posting {"city": "Utrecht"} gives Utrecht in North Holland, Netherlands,
        // even if another country was set before.
        GeoLocation where;
        where.country = rest::TextOf(*body, "country").value_or(where.country);
        where.countryCode = rest::TextOf(*body, "countryCode").value_or(where.countryCode);
        where.region = rest::TextOf(*body, "region").value_or(where.region);
        where.city = rest::TextOf(*body, "city").value_or(where.city);
        SetDefault(where);
        SendJson(res, R"({"ok":true})");
    });
}

}  // namespace world
