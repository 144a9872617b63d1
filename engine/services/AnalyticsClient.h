#pragma once
// The analytics client: records events (a name and parameters whose values are text or whole
// numbers) and sends them to the analytics service on Flush. Events recorded before collection
// has started wait in the queue and leave with the first flush after Start. A send that fails on
// the way (no answer, or a server error) keeps the events queued, in order, for the next flush;
// a batch the service refuses as malformed is dropped. UI thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/services/ServiceStatus.h"

namespace engine::services {

using AnalyticsValue = std::variant<std::string, int64_t>;
using AnalyticsParams = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    std::string name;
    AnalyticsParams params;
};

struct FlushResult {
    ServiceStatus status;
    size_t sent = 0;  // events the service accepted in this flush
};

class AnalyticsClient {
  public:
    // Beyond this many waiting events the oldest are dropped, so an unreachable service cannot
    // grow the queue without end.
    static constexpr size_t kMaxQueued = 1000;
    static constexpr double kTimeoutSeconds = 30;

    // `baseUrl` without a trailing slash (the settings' "analytics.baseUrl").
    explicit AnalyticsClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http = nullptr);

    // Starts data collection for the signed-in player (empty when not signed in).
    void Start(std::string playerId = "");
    void SetPlayerId(std::string playerId);
    bool started() const { return state_->started; }

    void Record(std::string name, AnalyticsParams params);
    // Sends every waiting event. Before Start it sends nothing and reports ok with 0 sent.
    Task<FlushResult> Flush();

    size_t queued() const { return state_->queue.size(); }
    size_t dropped() const { return state_->dropped; }

  private:
    struct State {
        std::string baseUrl;
        std::shared_ptr<net::HttpClient> http;
        bool started = false;
        std::string playerId;
        std::deque<AnalyticsEvent> queue;
        size_t dropped = 0;
    };
    static Task<FlushResult> FlushTask(std::shared_ptr<State> state);
    static void Requeue(State& state, std::vector<AnalyticsEvent> events);

    std::shared_ptr<State> state_;
};

}  // namespace engine::services
