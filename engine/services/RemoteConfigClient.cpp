/*
 * Talks to a remote configuration service through JSON POST requests and answers typed look-ups
 * from the last configuration it fetched. Each public call hands the shared State to a static
 * coroutine, which sends the request, has AnswerObject check the reply and writes to State only
 * once the reply has passed. The getters read State through Find, convert what they get to the
 * asked type and give the fallback where they cannot. No call looks at the outcome of another, so
 * their order is up to the caller.
 */
#include "engine/services/RemoteConfigClient.h"

#include <cmath>
#include <limits>

namespace engine::services {

using Json = nlohmann::ordered_json;

namespace {

net::HttpRequest JsonPost(const std::string& url, const Json& body) {
    net::HttpRequest request;
    request.method = net::HttpMethod::Post;
    request.url = url;
    request.body = net::ToBytes(body.dump());
    request.contentType = "application/json";
    request.timeoutSeconds = RemoteConfigClient::kTimeoutSeconds;
    return request;
}

// The answer body as a JSON object, or a failure saying why it is not one.
std::optional<Json> AnswerObject(const net::HttpResult& result, ServiceStatus& status) {
    status = ServiceStatus::From(result);
    if (!status.ok) return std::nullopt;
    // The last argument turns exceptions off: malformed text comes back as a discarded value,
    // which becomes a failed status below instead of a throw inside the awaiting coroutine.
    auto body = Json::parse(result.text, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        // The HTTP status is kept, so a 200 whose body is [] ends as ok = false with status 200.
        status = ServiceStatus::Failed(result.status, "the answer is not a JSON object");
        return std::nullopt;
    }
    return body;
}

}  // namespace

RemoteConfigClient::RemoteConfigClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http)
    : state_(std::make_shared<State>()) {
    state_->baseUrl = std::move(baseUrl);
    state_->http = http ? std::move(http) : net::HttpClient::Default();
}

// Not a coroutine itself: it passes a copy of the shared pointer to a static one, whose frame then
// keeps State alive and has no `this` to outlive.
Task<ServiceStatus> RemoteConfigClient::Initialize(std::string environmentName) {
    return InitializeTask(state_, std::move(environmentName));
}
Task<SignInResult> RemoteConfigClient::SignInAnonymously() { return SignInTask(state_); }
Task<FetchResult> RemoteConfigClient::Fetch(std::string environmentId) {
    return FetchTask(state_, std::move(environmentId));
}

Task<ServiceStatus> RemoteConfigClient::InitializeTask(std::shared_ptr<State> state,
                                                       std::string environmentName) {
    auto request = JsonPost(state->baseUrl + "/initialize", Json{{"environment", environmentName}});
    net::HttpResult result = co_await state->http->Send(std::move(request));
    ServiceStatus status;
    auto body = AnswerObject(result, status);
    if (body) state->initialized = true;
    co_return status;
}

Task<SignInResult> RemoteConfigClient::SignInTask(std::shared_ptr<State> state) {
    auto request = JsonPost(state->baseUrl + "/auth/anonymous", Json::object());
    net::HttpResult result = co_await state->http->Send(std::move(request));
    SignInResult out;
    auto body = AnswerObject(result, out.status);
    if (body) {
        auto id = body->find("playerId");
        // AnswerObject has already set the status to ok, so it must be overwritten here. A player
        // id from an earlier sign-in stays in State.
        if (id == body->end() || !id->is_string()) {
            out.status = ServiceStatus::Failed(result.status, "the sign-in answer has no player id");
        } else {
            out.playerId = id->get<std::string>();
            state->playerId = out.playerId;
        }
    }
    co_return out;
}

Task<FetchResult> RemoteConfigClient::FetchTask(std::shared_ptr<State> state, std::string environmentId) {
    auto request = JsonPost(state->baseUrl + "/fetch", Json{{"environmentId", environmentId},
                                                            {"userAttributes", Json::object()},
                                                            {"appAttributes", Json::object()}});
    net::HttpResult result = co_await state->http->Send(std::move(request));
    FetchResult out;
    auto body = AnswerObject(result, out.status);
    if (body) {
        auto config = body->find("config");
        // An empty object passes and counts as fetched; a missing, null or array value does not.
        // Find relies on State holding an object, since it searches by key.
        if (config == body->end() || !config->is_object()) {
            out.status = ServiceStatus::Failed(result.status, "the answer holds no configuration");
        } else {
            state->config = *config;
            state->fetched = true;
            out.configText = config->dump();
        }
    }
    co_return out;
}

std::string RemoteConfigClient::ConfigText() const { return state_->config.dump(); }

// A JSON null counts as missing, so callers test one pointer only. It points into the held
// configuration, which a successful fetch replaces, so use it at once and do not store it.
const Json* RemoteConfigClient::Find(const std::string& key) const {
    auto it = state_->config.find(key);
    if (it == state_->config.end() || it->is_null()) return nullptr;
    return &*it;
}

bool RemoteConfigClient::GetBool(const std::string& key, bool fallback) const {
    auto* v = Find(key);
    if (!v) return fallback;
    if (v->is_boolean()) return v->get<bool>();
    if (v->is_string()) {
        // Only these spellings count: "TRUE", "1" and the number 1 all give the fallback.
        if (*v == "true" || *v == "True") return true;
        if (*v == "false" || *v == "False") return false;
    }
    return fallback;
}

int RemoteConfigClient::GetInt(const std::string& key, int fallback) const {
    auto* v = Find(key);
    if (!v) return fallback;
    if (v->is_number_integer()) {
        auto n = v->get<int64_t>();
        // A number such as 3000000000 does not fit a 32-bit int and gives the fallback rather than
        // a wrapped value.
        if (n >= std::numeric_limits<int>::min() && n <= std::numeric_limits<int>::max())
            return static_cast<int>(n);
        return fallback;
    }
    if (v->is_string()) {
        try {
            size_t used = 0;
            int n = std::stoi(v->get<std::string>(), &used);
            // The whole string must be consumed: for "12px" stoi returns 12 with used = 2 against
            // a size of 4, so the fallback is given. Text with no number, or one out of range,
            // throws and ends there too.
            if (used == v->get_ref<const std::string&>().size()) return n;
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

float RemoteConfigClient::GetFloat(const std::string& key, float fallback) const {
    auto* v = Find(key);
    if (!v) return fallback;
    if (v->is_number()) return v->get<float>();
    if (v->is_string()) {
        try {
            size_t used = 0;
            float f = std::stof(v->get<std::string>(), &used);
            // stof also accepts "inf" and "nan", which the isfinite test turns into the fallback.
            if (used == v->get_ref<const std::string&>().size() && std::isfinite(f)) return f;
        } catch (const std::exception&) {
        }
    }
    return fallback;
}

std::string RemoteConfigClient::GetString(const std::string& key, std::string fallback) const {
    auto* v = Find(key);
    if (!v) return fallback;
    if (v->is_string()) return v->get<std::string>();
    // Other types are written as JSON text, so true gives "true" and 5 gives "5"; the fallback
    // serves only a missing or null key.
    return v->dump();
}

std::string RemoteConfigClient::GetJson(const std::string& key, std::string fallback) const {
    auto* v = Find(key);
    if (!v) return fallback;
    // The text is not parsed here, so a caller that needs valid JSON has to check it.
    if (v->is_string()) return v->get<std::string>();
    return v->dump();
}

}  // namespace engine::services
