/*
 * Prepares calls whose `url` holds only a path; SendToService() then puts the base address in
 * front and sends them.
 */
#include "engine/net/ServiceCall.h"

#include <algorithm>

#include "engine/net/HttpClient.h"

namespace engine::net {

HttpRequest ServiceCall(HttpMethod method, std::string path) {
    HttpRequest call;
    call.method = method;
    call.url = std::move(path);
    call.timeoutSeconds = kServiceTimeoutSeconds;
    return call;
}

HttpRequest ServiceJsonCall(HttpMethod method, std::string path, std::string json) {
    HttpRequest call = ServiceCall(method, std::move(path));
    call.body = ToBytes(json);
    call.contentType = "application/json";
    return call;
}

Task<HttpResult> SendToService(std::shared_ptr<HttpClient> client, std::string baseUrl, HttpRequest call) {
    // Joined as they are, so exactly one side must supply the slash.
    call.url = baseUrl + call.url;
    call.responseKind = ResponseKind::Text;
    auto result = co_await client->Send(std::move(call));
    co_return result;
}

// Doubles the wait within 100 to 2000 ms: 0 gives 100, 400 gives 800, 1600 gives 2000.
int NextRetryDelayMs(int lastDelayMs) { return std::min(2000, std::max(100, lastDelayMs * 2)); }

}  // namespace engine::net
