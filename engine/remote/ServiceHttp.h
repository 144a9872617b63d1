#pragma once
// The HTTP calls of the clients of the world's services (chat, push), made through
// engine::net::HttpClient: a call names a path under the service's base address, and its answer
// comes back as a status and a text body (status 0: no answer).
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Task.h"

namespace engine::net {
class HttpClient;
}

namespace engine::remote {

struct FilePart {
    std::string name;
    std::string content;
    std::string filename;  // empty: a text field
    std::string contentType;
};

struct HttpCall {
    std::string method = "GET";  // GET, POST, PUT, DELETE
    std::string path;            // with its query, relative to the base address
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    std::vector<FilePart> parts;  // a multipart POST when not empty
    double timeoutSeconds = 30;
    bool longPoll = false;  // not counted as outside work by test loops
    CancellationToken cancel;
};

struct HttpReply {
    int status = 0;  // 0: no answer (refused, reset, timed out, cancelled)
    std::string body;
    std::string error;
    bool cancelled = false;
    bool Answered() const { return status != 0; }
};

// Percent-encodes a query or path value.

// Sends `call` to `baseUrl` + its path. Call on the UI thread; the task completes there.
Task<HttpReply> Send(std::shared_ptr<net::HttpClient> client, std::string baseUrl, HttpCall call);

}  // namespace engine::remote
