#pragma once
// How a call to an online service ended: a value, never an exception.
#include <string>

#include "engine/net/HttpTypes.h"

namespace engine::services {

struct ServiceStatus {
    bool ok = false;
    long status = 0;    // the HTTP status; 0 when no answer came
    std::string error;  // what went wrong, when not ok

    static ServiceStatus Ok(long status = 200) { return {true, status, {}}; }
    static ServiceStatus Failed(long status, std::string error) { return {false, status, std::move(error)}; }
    // From a transport result: ok for a completed request, else its status and error text (with
    // the answer's body, which names the service's reason).
    static ServiceStatus From(const net::HttpResult& result) {
        if (result.IsCompleted()) return Ok(result.status);
        std::string why = result.error;
        if (result.IsHttpError() && !result.BodyText().empty()) why += ": " + result.BodyText();
        return Failed(result.status, why);
    }
};

}  // namespace engine::services
