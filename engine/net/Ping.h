#pragma once
// Reachability check of a service: an HTTP GET of its ping address (for the local world,
// "<base>/ping"), reporting whether it answered and how long the round trip took.
#include <memory>
#include <string>

#include "engine/core/Task.h"
#include "engine/net/HttpClient.h"

namespace engine::net {

struct PingResult {
    bool completed = false;  // an answer with a status below 400 arrived in time
    long status = 0;
    int64_t roundTripMs = 0;  // transport time of the request; 0 when it failed
    std::string error;        // the transport's error text when it did not complete
};

class Ping {
  public:
    static constexpr double kDefaultTimeoutSeconds = 5;

    // Pings the ping address of the settings ("ping.url").
    static Task<PingResult> Send();
    // Pings `url` through `client` (the default client when none is given).
    static Task<PingResult> Send(std::string url, double timeoutSeconds = kDefaultTimeoutSeconds,
                                 std::shared_ptr<HttpClient> client = nullptr);
};

}  // namespace engine::net
