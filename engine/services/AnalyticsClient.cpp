/*
 * Queues named events in memory and posts them as one JSON batch when Flush is called. Record
 * appends to the queue, FlushTask empties it into a batch, and the answer decides whether that
 * batch is counted as sent, counted as dropped or put back by Requeue. The queue, player id and
 * counters live in one shared State, which a running flush holds too, so it can finish after the
 * client is gone.
 */
#include "engine/services/AnalyticsClient.h"

namespace engine::services {

using Json = nlohmann::ordered_json;

AnalyticsClient::AnalyticsClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http)
    : state_(std::make_shared<State>()) {
    state_->baseUrl = std::move(baseUrl);
    state_->http = http ? std::move(http) : net::HttpClient::Default();
}

void AnalyticsClient::Start(std::string playerId) {
    state_->started = true;
    // An empty id keeps one set earlier through SetPlayerId, whereas SetPlayerId itself accepts an
    // empty id and so clears it.
    if (!playerId.empty()) state_->playerId = std::move(playerId);
}

void AnalyticsClient::SetPlayerId(std::string playerId) { state_->playerId = std::move(playerId); }

void AnalyticsClient::Record(std::string name, AnalyticsParams params) {
    auto& q = state_->queue;
    q.push_back({std::move(name), std::move(params)});
    while (q.size() > kMaxQueued) {
        q.pop_front();
        ++state_->dropped;
    }
}

Task<FlushResult> AnalyticsClient::Flush() { return FlushTask(state_); }

void AnalyticsClient::Requeue(State& state, std::vector<AnalyticsEvent> events) {
    // The unsent events go back before anything recorded meanwhile.
    for (auto it = events.rbegin(); it != events.rend(); ++it) state.queue.push_front(std::move(*it));
    // The limit trims from the front, so returned events go before newer ones: 1000 put back ahead
    // of 3 new ones loses the first 3 of the batch.
    while (state.queue.size() > kMaxQueued) {
        state.queue.pop_front();
        ++state.dropped;
    }
}

Task<FlushResult> AnalyticsClient::FlushTask(std::shared_ptr<State> state) {
    FlushResult out;
    if (!state->started || state->queue.empty()) {
        out.status = ServiceStatus::Ok(0);
        co_return out;
    }
    std::vector<AnalyticsEvent> batch(std::make_move_iterator(state->queue.begin()),
                                      std::make_move_iterator(state->queue.end()));
    // Emptied before the wait below, so events recorded meanwhile collect in a clean queue and a
    // second flush cannot send this batch twice.
    state->queue.clear();
    Json events = Json::array();
    for (const auto& e : batch) {
        Json params = Json::object();
        for (const auto& [key, value] : e.params) {
            if (auto* text = std::get_if<std::string>(&value)) {
                params[key] = *text;
            } else {
                params[key] = std::get<int64_t>(value);
            }
        }
        events.push_back(Json{{"name", e.name}, {"params", params}});
    }
    net::HttpRequest request;
    request.method = net::HttpMethod::Post;
    request.url = state->baseUrl + "/events";
    // The player id is read at sending time, so events recorded before sign-in go out under the id
    // set by then.
    request.body = net::ToBytes(Json{{"playerId", state->playerId}, {"events", events}}.dump());
    request.contentType = "application/json";
    request.timeoutSeconds = kTimeoutSeconds;
    net::HttpResult result = co_await state->http->Send(std::move(request));
    out.status = ServiceStatus::From(result);
    if (out.status.ok) {
        out.sent = batch.size();
    } else if (result.IsHttpError() && result.status < 500) {
        // The service refused the batch itself; sending it again would be refused again.
        state->dropped += batch.size();
    } else {
        // No answer or a 5xx, such as 503, lands here, while a 400 is dropped above.
        Requeue(*state, std::move(batch));
    }
    co_return out;
}

}  // namespace engine::services
