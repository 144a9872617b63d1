#pragma once
// Calls to the world's services (chat, push, sign-in) through HttpClient. Such a request's `url`
// is first the path (with its query) under the service's base address; SendToService() puts the
// address in front and reads the answer as text. A call that gets no answer reports status 0
// (HttpResult::IsNetworkFailure()).
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/HttpTypes.h"

namespace engine::net {

class HttpClient;

// A call to a service never waits longer than this unless it sets its own time-out.
constexpr double kServiceTimeoutSeconds = 30;

// A call without a body.
HttpRequest ServiceCall(HttpMethod method, std::string path);
// A call whose body is the JSON text `json`.
HttpRequest ServiceJsonCall(HttpMethod method, std::string path, std::string json);

// Sends `call` to `baseUrl` + its path, its answer read as text. Call on the UI thread; the task
// completes there.
Task<HttpResult> SendToService(std::shared_ptr<HttpClient> client, std::string baseUrl, HttpRequest call);

// The pause before a long-poll asks again after a failed round: twice the last pause, at least
// 100 ms and at most 2 s (0 after a round that went well).
int NextRetryDelayMs(int lastDelayMs);

}  // namespace engine::net
