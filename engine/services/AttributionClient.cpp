/*
 * Sends attribution events one at a time, in the order they were recorded. TrackEvent and Start
 * launch a flush in the background, and FlushTask works from the front of the queue until it is
 * empty or a send fails on the way. The sending flag in the shared State lets only one such loop
 * run, and an event stays at the front of the queue until its answer arrives.
 */
#include "engine/services/AttributionClient.h"

#include <date/date.h>

#include <atomic>
#include <nlohmann/json.hpp>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/device/Device.h"

namespace engine::services {
namespace {

// One value for the whole process, read as each event is sent, so a waiting event carries the
// status at sending, not at recording.
std::atomic<int> trackingStatus{AttributionClient::kNoConsentQuestion};

// Rounded down to whole seconds, since %T would otherwise print the clock's fraction too.
std::string NowText() { return date::format("%FT%TZ", date::floor<std::chrono::seconds>(Clock::UtcNow())); }

}  // namespace

int AttributionClient::TrackingStatus() { return trackingStatus.load(); }
void AttributionClient::SetTrackingStatus(int status) { trackingStatus.store(status); }

AttributionClient::AttributionClient(std::string baseUrl, std::string appToken,
                                     std::shared_ptr<net::HttpClient> http)
    : state_(std::make_shared<State>()) {
    state_->baseUrl = std::move(baseUrl);
    state_->appToken = std::move(appToken);
    state_->http = http ? std::move(http) : net::HttpClient::Default();
}

void AttributionClient::Start() {
    state_->started = true;
    if (!state_->queue.empty()) {
        [[maybe_unused]] auto sending = FlushTask(state_);
    }
}

void AttributionClient::TrackEvent(std::string eventToken) {
    auto& q = state_->queue;
    q.push_back({std::move(eventToken), NowText()});
    // The oldest go first, but never the one on its way (its answer removes it).
    while (q.size() > kMaxQueued) {
        // With 501 events and a send under way, the second is erased, so the front is still the
        // event that FlushTask pops when the answer comes.
        q.erase(q.begin() + (state_->sending ? 1 : 0));
        ++state_->dropped;
    }
    if (state_->started) {
        // If a send is under way this call returns at once, and the running loop picks up the new
        // event.
        [[maybe_unused]] auto sending = FlushTask(state_);
    }
}

Task<AttributionFlush> AttributionClient::Flush() { return FlushTask(state_); }

Task<AttributionFlush> AttributionClient::FlushTask(std::shared_ptr<State> state) {
    AttributionFlush out;
    out.status = ServiceStatus::Ok(0);
    // A send already on its way takes what is queued behind it.
    if (!state->started || state->sending) co_return out;
    state->sending = true;
    while (!state->queue.empty()) {
        // A copy, because TrackEvent may erase from the queue during the wait, which can
        // invalidate references into it.
        const AttributionEvent event = state->queue.front();
        nlohmann::ordered_json body = {
            {"appToken", state->appToken},
            {"eventToken", event.eventToken},
            {"createdAt", event.createdAt},
            {"deviceModel", device::Device::ModelName()},
            {"systemName", device::Device::SystemName()},
            {"trackingStatus", TrackingStatus()},
        };
        net::HttpRequest request;
        request.method = net::HttpMethod::Post;
        request.url = state->baseUrl + "/event";
        request.body = net::ToBytes(body.dump());
        request.contentType = "application/json";
        request.timeoutSeconds = kTimeoutSeconds;
        net::HttpResult result = co_await state->http->Send(std::move(request));
        // Overwritten for each event, so the caller sees the last answer: a refusal followed by a
        // success reports ok.
        out.status = ServiceStatus::From(result);
        if (out.status.ok) {
            state->queue.pop_front();
            ++out.sent;
        } else if (result.IsHttpError() && result.status < 500) {
            // The service refused this event itself; sending it again would be refused again.
            Log::Warning("[attribution] event {} refused: {}", event.eventToken, out.status.error);
            state->queue.pop_front();
            ++state->dropped;
        } else {
            // Kept, with everything after it, for the next flush.
            break;
        }
    }
    // Reached from both ways out of the loop; while the flag is set, every other flush returns
    // without sending.
    state->sending = false;
    co_return out;
}

}  // namespace engine::services
