#pragma once
// An HTTP client for tests: it records every request and answers from a script, on the frame
// clock, without touching the network.
//
//     auto http = std::make_shared<ScriptedHttpClient>();
//     HttpClient::SetDefault(http);
//     http->Queue(HttpMethod::Get, "/velmor/users/", HttpResult::Answer(200, R"({"id":"u1"})"));
//     http->Always(HttpMethod::Post, "/analytics", HttpResult::Answer(204, ""));
//
// Rules are tried in the order they were added; a queued rule answers once, an `Always` rule
// every time. A request that no rule answers fails as a network failure ("no scripted answer").
// Answers arrive in a later frame (after `delayMs` of frame-clock time when given); a request
// cancelled before then ends as cancelled.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpClient.h"

namespace engine::net {

struct ScriptedAnswer {
    HttpResult result;
    int delayMs = 0;
    ScriptedAnswer(HttpResult r, int delay = 0)
        : result(std::move(r)), delayMs(delay) {}  // NOLINT: implicit on purpose
};

class ScriptedHttpClient : public HttpClient {
  public:
    using Handler = std::function<std::optional<ScriptedAnswer>(const HttpRequest&)>;

    Task<HttpResult> Send(HttpRequest request) override;

    // Answers the next request whose method matches and whose URL contains `urlPart`, once.
    void Queue(HttpMethod method, std::string urlPart, ScriptedAnswer answer);
    // Answers every such request.
    void Always(HttpMethod method, std::string urlPart, ScriptedAnswer answer);
    // Asked before the rules; an empty optional passes the request on to them.
    void SetHandler(Handler handler) { handler_ = std::move(handler); }
    void ClearScript();

    // Every request sent, in order (forms and bodies as given).
    const std::vector<HttpRequest>& Requests() const { return requests_; }
    std::vector<HttpRequest> RequestsTo(std::string_view urlPart) const;
    void ClearRequests() { requests_.clear(); }

  private:
    struct Rule {
        HttpMethod method;
        std::string urlPart;
        ScriptedAnswer answer;
        bool once;
    };
    std::optional<ScriptedAnswer> Find(const HttpRequest& request);

    std::vector<Rule> rules_;
    Handler handler_;
    std::vector<HttpRequest> requests_;
};

}  // namespace engine::net
