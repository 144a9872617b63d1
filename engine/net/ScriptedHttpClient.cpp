/*
 * Answers requests from a script held in memory. Send() records the request, looks for an answer
 * through the handler and then the rules, shapes its body as asked, decodes it and finally waits
 * out the delay. Everything that needs the client's own state happens before that wait.
 */
#include "engine/net/ScriptedHttpClient.h"

namespace engine::net {
namespace {

// Puts the scripted body where the request asked for it, as the real transport would.
void ShapeBody(const HttpRequest& request, size_t limit, HttpResult& r) {
    // A failure carries no body, so its error is passed on untouched.
    if (r.IsNetworkFailure()) return;
    switch (request.responseKind) {
        case ResponseKind::Text:
            if (r.text.empty() && !r.bytes.empty()) r.text.assign(r.bytes.begin(), r.bytes.end());
            r.bytes.clear();
            break;
        case ResponseKind::Bytes:
            if (r.bytes.empty() && !r.text.empty()) r.bytes.assign(r.text.begin(), r.text.end());
            r.text.clear();
            break;
        case ResponseKind::None:
            r.text.clear();
            r.bytes.clear();
            break;
    }
    // A body of exactly `limit` bytes passes. A larger one replaces the whole result, so its
    // status and headers are lost too.
    if (r.text.size() > limit || r.bytes.size() > limit) {
        r = HttpResult::Failure(HttpFailure::TooLarge,
                                "Answer body larger than " + std::to_string(limit) + " bytes");
    }
    if (!request.wantHeaders) r.headers.clear();
    if (r.effectiveUrl.empty()) r.effectiveUrl = request.url;
}

}  // namespace

Task<HttpResult> ScriptedHttpClient::Send(HttpRequest request) {
    // Recorded before matching, so unanswered and cancelled requests are listed as well.
    requests_.push_back(request);
    std::optional<ScriptedAnswer> answer = Find(request);
    HttpResult result =
        answer ? answer->result
               : HttpResult::Failure(HttpFailure::Other, std::string("no scripted answer for ") +
                                                             MethodName(request.method) + " " + request.url);
    int delayMs = answer ? answer->delayMs : 0;
    ShapeBody(request, request.maxBodyBytes ? request.maxBodyBytes : MaxBodyBytes(), result);
    // Runs after shaping so the decoder sees the body in the field the request chose, and after
    // the size check so an oversized body is never decoded.
    DecodeAnswer(request, result);
    CancellationToken token = request.cancel;
    if (token.IsCancellationRequested())
        co_return HttpResult::Failure(HttpFailure::Aborted, "Request aborted");
    // Nothing of `this` is touched after this point: the client may go while the answer waits.
    bool inTime = co_await Delay(delayMs, token);
    if (!inTime) co_return HttpResult::Failure(HttpFailure::Aborted, "Request aborted");
    co_return result;
}

void ScriptedHttpClient::Queue(HttpMethod method, std::string urlPart, ScriptedAnswer answer) {
    rules_.push_back(Rule{method, std::move(urlPart), std::move(answer), true});
}

void ScriptedHttpClient::Always(HttpMethod method, std::string urlPart, ScriptedAnswer answer) {
    rules_.push_back(Rule{method, std::move(urlPart), std::move(answer), false});
}

// Recorded requests are kept; ClearRequests() drops those.
void ScriptedHttpClient::ClearScript() {
    rules_.clear();
    handler_ = nullptr;
}

std::vector<HttpRequest> ScriptedHttpClient::RequestsTo(std::string_view urlPart) const {
    std::vector<HttpRequest> out;
    for (const auto& r : requests_) {
        if (r.url.find(urlPart) != std::string::npos) out.push_back(r);
    }
    return out;
}

std::optional<ScriptedAnswer> ScriptedHttpClient::Find(const HttpRequest& request) {
    if (handler_) {
        if (auto a = handler_(request)) return a;
    }
    for (auto it = rules_.begin(); it != rules_.end(); ++it) {
        // The first match wins, so an earlier Always() rule for "/users" hides a later rule for
        // "/users/1".
        if (it->method != request.method || request.url.find(it->urlPart) == std::string::npos) continue;
        // Copied before the erase, which destroys the rule and invalidates `it`.
        ScriptedAnswer a = it->answer;
        if (it->once) rules_.erase(it);
        return a;
    }
    return std::nullopt;
}

}  // namespace engine::net
