#pragma once
// The IP-geolocation service: POST (or GET) "/geo/json/?key=KEY" answers the caller's country and
// city. Every caller of this stand-in is on loopback, so it answers the configured default
// location. The key must be the access key of the shared settings ("geolocation.key").
#include <mutex>
#include <string>

#include "world/Service.h"

namespace world {

struct GeoLocation {
    std::string country = "Netherlands";
    std::string countryCode = "NL";
    std::string region = "North Holland";
    std::string city = "Amsterdam";
};

class Geolocation : public Service {
  public:
    std::string Name() const override { return "geolocation"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;

    void SetDefault(GeoLocation location);
    GeoLocation Default() const;
    int requests() const;

    // The access key callers must present; by default the shared settings' one.
    void SetKey(std::string key);

  private:
    mutable std::mutex mutex_;
    GeoLocation location_;
    int requests_ = 0;
    std::string key_;
    bool admin_ = false;
};

}  // namespace world
