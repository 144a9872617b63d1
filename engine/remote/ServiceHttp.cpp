#include "engine/remote/ServiceHttp.h"

#include "engine/net/HttpClient.h"

namespace engine::remote {

namespace {

net::HttpMethod MethodOf(const std::string& name) {
    if (name == "POST") return net::HttpMethod::Post;
    if (name == "PUT") return net::HttpMethod::Put;
    if (name == "DELETE") return net::HttpMethod::Delete;
    return net::HttpMethod::Get;
}

net::HttpRequest ToRequest(const std::string& baseUrl, HttpCall& call) {
    net::HttpRequest r;
    r.method = MethodOf(call.method);
    r.url = baseUrl + call.path;
    r.headers = std::move(call.headers);
    if (!call.parts.empty()) {
        net::HttpForm form;
        for (auto& p : call.parts) {
            if (p.filename.empty()) {
                form.parts.push_back(net::FormPart::Text(p.name, std::move(p.content)));
            } else {
                form.parts.push_back(
                    net::FormPart::File(p.name, p.filename, std::move(p.content), p.contentType));
            }
        }
        r.form = std::move(form);
    } else if (r.method == net::HttpMethod::Post || r.method == net::HttpMethod::Put) {
        r.body.assign(call.body.begin(), call.body.end());
        r.contentType = call.contentType;
    }
    r.responseKind = net::ResponseKind::Text;
    r.timeoutSeconds = call.timeoutSeconds;
    r.countsAsExternalWork = !call.longPoll;
    r.cancel = call.cancel;
    return r;
}

}  // namespace

Task<HttpReply> Send(std::shared_ptr<net::HttpClient> client, std::string baseUrl, HttpCall call) {
    auto request = ToRequest(baseUrl, call);
    auto result = co_await client->Send(std::move(request));
    HttpReply reply;
    reply.status = result.IsNetworkFailure() ? 0 : static_cast<int>(result.status);
    reply.body = result.BodyText();
    reply.error = result.error;
    reply.cancelled = result.IsCancelled();
    co_return reply;
}

}  // namespace engine::remote
