#pragma once
// The attribution service: records every event the app tracks, with its common parameters, in
// arrival order.
// POST /attribution/event {"appToken", "eventToken", "createdAt", "deviceModel", "systemName",
//                          "trackingStatus"}
// The app token must be the shared settings' "attribution.appToken" (else 401) and the event
// token six lower-case letters or digits (else 400). Tests read the events through Events() or
// GET /admin/attribution[?token=...].
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Service.h"

namespace world {

class Database;

struct AttributionRecord {
    int64_t id = 0;
    std::string eventToken;
    nlohmann::ordered_json event;  // the body as received
    std::string received;          // the world's time of arrival
};

class AttributionSink : public Service {
  public:
    std::string Name() const override { return "attribution"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;

    // Every stored event, or those with `eventToken`, in arrival order.
    std::vector<AttributionRecord> Events(const std::string& eventToken = "");

  private:
    Database* db_ = nullptr;
    bool admin_ = false;
};

}  // namespace world
