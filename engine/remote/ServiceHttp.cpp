/*
 * Builds requests that carry only a path, then Send completes the address, has the client deliver
 * the answer as text and reduces the outcome to an HttpReply.
 */
#include "engine/remote/ServiceHttp.h"

#include "engine/net/HttpClient.h"

namespace engine::remote {

HttpCall Call(net::HttpMethod method, std::string path) {
    HttpCall call;
    call.method = method;
    call.url = std::move(path);
    call.timeoutSeconds = kCallTimeoutSeconds;
    return call;
}

HttpCall JsonCall(net::HttpMethod method, std::string path, std::string json) {
    HttpCall call = Call(method, std::move(path));
    call.body = net::ToBytes(json);
    call.contentType = "application/json";
    return call;
}

Task<HttpReply> Send(std::shared_ptr<net::HttpClient> client, std::string baseUrl, HttpCall call) {
    call.url = baseUrl + call.url;
    call.responseKind = net::ResponseKind::Text;
    auto result = co_await client->Send(std::move(call));
    HttpReply reply;
    // Forced to 0 on a network failure, so Answered() is false whatever status the result holds;
    // the reason stays in `error`.
    reply.status = result.IsNetworkFailure() ? 0 : static_cast<int>(result.status);
    reply.body = result.BodyText();
    reply.error = result.error;
    reply.cancelled = result.IsCancelled();
    co_return reply;
}

}  // namespace engine::remote
