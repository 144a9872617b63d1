#pragma once
// The analytics service: stores every event it receives with its parameters, in arrival order.
// POST /analytics/events {"playerId": "...", "events": [{"name": "...", "params": {...}}]}
// Tests read the events through Events() or GET /admin/analytics[?name=...].
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "world/Service.h"

namespace world {

class Database;

struct AnalyticsEvent {
    int64_t id = 0;
    std::string name;
    std::string playerId;
    nlohmann::ordered_json params;  // text keys to text or number values
    std::string received;           // the world's time of arrival
};

class AnalyticsSink : public Service {
  public:
    std::string Name() const override { return "analytics"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;

    // Every stored event, or those named `name`, in arrival order.
    std::vector<AnalyticsEvent> Events(const std::string& name = "");

  private:
    Database* db_ = nullptr;
    bool admin_ = false;
};

}  // namespace world
