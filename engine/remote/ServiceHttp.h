#pragma once
// The HTTP calls of the clients of the world's services (chat, push), made through
// engine::net::HttpClient. A call is an engine::net::HttpRequest whose `url` is the path (with its
// query) under the service's base address; its answer comes back as a status and a text body
// (status 0: no answer).
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/HttpTypes.h"

namespace engine::net {
class HttpClient;
}

namespace engine::remote {

using HttpCall = net::HttpRequest;

// A call to the service never waits longer than this unless it sets its own time-out.
constexpr double kCallTimeoutSeconds = 30;

// A call without a body.
HttpCall Call(net::HttpMethod method, std::string path);
// A call whose body is the JSON text `json`.
HttpCall JsonCall(net::HttpMethod method, std::string path, std::string json);

struct HttpReply {
    int status = 0;  // 0: no answer (refused, reset, timed out, cancelled)
    std::string body;
    std::string error;
    bool cancelled = false;
    bool Answered() const { return status != 0; }
};

// Sends `call` to `baseUrl` + its path, its answer read as text. Call on the UI thread; the task
// completes there.
Task<HttpReply> Send(std::shared_ptr<net::HttpClient> client, std::string baseUrl, HttpCall call);

}  // namespace engine::remote
