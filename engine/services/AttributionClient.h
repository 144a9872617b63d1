#pragma once
// The attribution service's client: records an event by its token (six letters and digits, a
// setting of the build) and sends it with the common parameters: the app's token, the time it
// happened, the device's model and system name and the app-tracking consent status. Events
// recorded before Start wait in the queue and leave, in order, once started. A send that fails on
// the way (no answer, a server error) keeps the event and every later one for the next Flush; an
// event the service refuses as malformed is dropped. The app relies on nothing the service
// answers. UI thread only.
#include <cstdint>
#include <deque>
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"
#include "engine/services/ServiceStatus.h"

namespace engine::services {

struct AttributionEvent {
    std::string eventToken;
    std::string createdAt;  // UTC, "2026-12-27T16:20:05Z", when it was recorded
};

struct AttributionFlush {
    ServiceStatus status;
    size_t sent = 0;
};

class AttributionClient {
  public:
    // Beyond this many waiting events the oldest are dropped.
    static constexpr size_t kMaxQueued = 500;
    static constexpr double kTimeoutSeconds = 30;

    // The operating system's app-tracking consent status: 0 while its question is unanswered,
    // 1 restricted, 2 denied, 3 authorised, and -1 where there is no such question (this build,
    // unless a test sets it).
    static constexpr int kNoConsentQuestion = -1;
    static int TrackingStatus();
    static void SetTrackingStatus(int status);

    // `baseUrl` without a trailing slash (the settings' "attribution.baseUrl"); `appToken` the
    // app's token with the service ("attribution.appToken").
    AttributionClient(std::string baseUrl, std::string appToken,
                      std::shared_ptr<net::HttpClient> http = nullptr);

    // Starts sending: what waits goes now, later events as they are recorded.
    void Start();
    bool started() const { return state_->started; }

    // Records the event; once started it is sent at once (in the background, after any before it).
    void TrackEvent(std::string eventToken);
    // Sends every waiting event, in order. Before Start it sends nothing and reports ok with 0 sent.
    Task<AttributionFlush> Flush();

    size_t queued() const { return state_->queue.size(); }
    // A send is on its way.
    bool sending() const { return state_->sending; }
    size_t dropped() const { return state_->dropped; }

  private:
    struct State {
        std::string baseUrl;
        std::string appToken;
        std::shared_ptr<net::HttpClient> http;
        bool started = false;
        bool sending = false;  // one send at a time keeps the events in order
        std::deque<AttributionEvent> queue;
        size_t dropped = 0;
    };
    static Task<AttributionFlush> FlushTask(std::shared_ptr<State> state);

    std::shared_ptr<State> state_;
};

}  // namespace engine::services
