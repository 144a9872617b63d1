#include "world/services/Geolocation.h"

#include <nlohmann/json.hpp>

#include "world/World.h"
#include "world/rest/JsonBody.h"

namespace world {

using Json = nlohmann::ordered_json;

bool Geolocation::IsKey(const std::string& key) {
    if (key.size() != 15) return false;
    for (char c : key) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'))) return false;
    }
    return true;
}

void Geolocation::Open(World& world) { admin_ = world.options().admin; }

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
        if (!IsKey(req.get_param_value("key"))) {
            res.status = 401;
            res.set_content(Json{{"status", "fail"}, {"message", "invalid key"}}.dump(), "application/json");
            return;
        }
        GeoLocation where;
        {
            std::lock_guard lock(mutex_);
            ++requests_;
            where = location_;
        }
        res.set_content(Json{{"status", "success"},
                             {"country", where.country},
                             {"countryCode", where.countryCode},
                             {"regionName", where.region},
                             {"city", where.city},
                             {"query", req.remote_addr}}
                            .dump(),
                        "application/json");
    };
    server.Post("/json/", answer);
    server.Get("/json/", answer);

    if (!admin_) return;
    // {"country": ..., "countryCode": ..., "city": ..., "region": ...}
    server.Post("/admin/geo", [this](const httplib::Request& req, httplib::Response& res) {
        auto body = rest::ReadObject(req, res);
        if (!body) return;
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
