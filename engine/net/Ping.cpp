/*
 * Sends one GET without reading the answer body and condenses the result into a PingResult, with
 * either a round-trip time or an error text.
 */
#include "engine/net/Ping.h"

#include "engine/settings/Settings.h"

namespace engine::net {

Task<PingResult> Ping::Send() { return Send(Settings::PingUrl(), kDefaultTimeoutSeconds, nullptr); }

Task<PingResult> Ping::Send(std::string url, double timeoutSeconds, std::shared_ptr<HttpClient> client) {
    if (!client) client = HttpClient::Default();
    HttpRequest request;
    request.url = std::move(url);
    request.timeoutSeconds = timeoutSeconds;
    request.responseKind = ResponseKind::None;
    // `client` is a coroutine parameter, so it stays alive until the answer arrives.
    HttpResult r = co_await client->Send(std::move(request));
    PingResult p;
    p.status = r.status;
    p.completed = r.IsCompleted();
    if (p.completed) {
        p.roundTripMs = r.elapsedMs;
    } else {
        p.error = r.error;
    }
    co_return p;
}

}  // namespace engine::net
