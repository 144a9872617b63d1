/*
 * Keeps one device's link to the push service alive and passes on what the service delivers.
 * PushClient is a thin front whose calls become coroutines, each holding a shared PushCore, so the
 * state outlives the client while a request is open. Initialize() leads to a subscribe request;
 * its answer yields the subscription id, and only then does the long-poll start. Fields under the
 * mutex may be read from any thread, while the stop flag, the cancellation source and the received
 * handler belong to the UI thread. Shutdown sets the flag, cancels open waits and joins the
 * threads that run opened handlers.
 */
#include "engine/push/PushClient.h"

#include "engine/device/Device.h"

#include <condition_variable>
#include <mutex>
#include <thread>

#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServiceCall.h"

namespace engine::push {

// Tasks take this by shared_ptr, so destroying the PushClient need not free it: a suspended task
// still finds valid members when it resumes, and must then look at `stopping` before it goes on.
struct PushCore : std::enable_shared_from_this<PushCore> {
    PushCore(std::string url, std::string app, std::shared_ptr<net::HttpClient> client)
        : baseUrl(std::move(url)),
          appId(std::move(app)),
          http(client ? std::move(client) : net::HttpClient::Default()) {}

    // The client's destructor has normally shut the core down already; a second run finds no
    // openers left to join.
    ~PushCore() { Shutdown(); }

    Task<net::HttpResult> Send(net::HttpRequest call) {
        return net::SendToService(http, baseUrl, std::move(call));
    }
    void Shutdown();

    std::string baseUrl;
    std::string appId;
    std::shared_ptr<net::HttpClient> http;

    // Read from any thread.
    mutable std::mutex mutex;
    // Empty means not subscribed. SubscribeTask fills it, and DeviceTask and EnableTask test it to
    // decide whether the service can be addressed.
    std::string subscriptionId;
    // The switch as last asked for here, which may be ahead of what the service has been told.
    bool enabled = true;
    std::optional<bool> permissionAnswer;  // unset: the device's permission script answers
    int prompts = 0;
    PushLogLevel logLevel = PushLogLevel::Warn;
    PushLogLevel alertLevel = PushLogLevel::None;
    // Grows in order of arrival for the life of the core; OpenNotification() looks its ids up
    // here.
    std::vector<PushNotification> received;
    std::function<void(const OpenedNotification&)> openedHandler;
    // One thread for each opened notification that had a handler, kept until Shutdown() joins it,
    // since destroying a joinable std::thread ends the process.
    std::vector<std::thread> openers;

    // UI thread only.
    bool initialized = false;
    bool stopping = false;
    CancellationSource stop;
    std::function<void(const PushNotification&)> receivedHandler;
};

namespace {

// Flattens a JSON object to text values: a string is taken without its quotes and anything else as
// its JSON text, so {"a":"x","b":5} gives a=x and b=5. A value that is not an object gives an
// empty map.
std::map<std::string, std::string> TextMap(const nlohmann::json& j) {
    std::map<std::string, std::string> out;
    if (!j.is_object()) return out;
    for (auto& [k, v] : j.items()) out[k] = v.is_string() ? v.get<std::string>() : v.dump();
    return out;
}

PushNotification ParseNotification(const nlohmann::json& j) {
    PushNotification n;
    n.id = j.value("id", "");
    n.templateId = j.value("template_id", "");
    n.headings = TextMap(j.value("headings", nlohmann::json::object()));
    n.contents = TextMap(j.value("contents", nlohmann::json::object()));
    // Left unset when the data is missing or no object, so a receiver can tell that from an empty
    // object, which gives an empty map.
    if (j.contains("data") && j["data"].is_object()) n.additionalData = TextMap(j["data"]);
    return n;
}

// Only the first entry of `errors` is reported, as JSON text, so a string keeps its quotes: status
// 400 with {"errors":["bad id"]} gives HTTP 400: "bad id". A body that does not parse leaves just
// the status, because this form of parse returns a discarded value instead of throwing.
std::string ReplyError(const net::HttpResult& reply) {
    if (!!reply.IsNetworkFailure()) return "the push service did not answer: " + reply.error;
    auto body = nlohmann::json::parse(reply.text, nullptr, false);
    std::string message = "HTTP " + std::to_string(reply.status);
    if (body.is_object() && body.contains("errors") && body["errors"].is_array() && !body["errors"].empty()) {
        message += ": " + body["errors"][0].dump();
    }
    return message;
}

net::HttpRequest JsonCall(net::HttpMethod method, std::string path, const nlohmann::ordered_json& body) {
    return net::ServiceJsonCall(method, std::move(path), body.dump());
}

net::HttpRequest SubscribeCall(const std::string& appId, bool enabled) {
    return JsonCall(net::HttpMethod::Post, "/api/v1/players", {{"app_id", appId}, {"enabled", enabled}});
}

net::HttpRequest DeviceCall(const std::string& id, const nlohmann::ordered_json& body) {
    return JsonCall(net::HttpMethod::Put, "/api/v1/players/" + id, body);
}

net::HttpRequest PollCall(const std::string& id, int64_t cursor, CancellationToken cancel) {
    net::HttpRequest call =
        net::ServiceCall(net::HttpMethod::Get,
                         "/api/v1/players/" + id + "/notifications?wait=20&since=" + std::to_string(cursor));
    call.timeoutSeconds = 30;
    call.countsAsExternalWork = false;  // a long-poll stays open
    // Lets Shutdown() end a poll that is still open instead of leaving it to run into its
    // time-out.
    call.cancel = std::move(cancel);
    return call;
}

// Reads what the service delivers to this device, by long-poll, and hands each notification to
// the received handler. Not outside work for test loops.
Task<void> PollLoop(std::shared_ptr<PushCore> core) {
    int64_t cursor = 0;
    int backoffMs = 0;
    // Read once, before the first round: SubscribeTask must have stored the id before it starts
    // this loop.
    std::string id;
    {
        std::lock_guard lock(core->mutex);
        id = core->subscriptionId;
    }
    while (!core->stopping) {
        if (backoffMs > 0) {
            bool waited = co_await Delay(backoffMs, core->stop.Token());
            // A false answer means the pause was cut short by the stop token, so no further
            // request is sent.
            if (!waited) break;
        }
        auto reply = co_await core->Send(PollCall(id, cursor, core->stop.Token()));
        // A cancelled poll comes back as an ordinary reply without status 200; without this test
        // it would count as a failed round and start a back-off.
        if (core->stopping) break;
        auto body = nlohmann::json::parse(reply.text, nullptr, false);
        if (reply.status != 200 || !body.is_object() || !body.contains("notifications")) {
            // Failed rounds in a row pause 100, 200, 400, 800, 1600 and then 2000 ms. The cursor
            // stays as it was, so the next request asks from the same place.
            backoffMs = net::NextRetryDelayMs(backoffMs);
            continue;
        }
        backoffMs = 0;
        // The cursor never moves back: at 7, an answer without a cursor reads as 0 and leaves 7.
        cursor = std::max(cursor, body.value("cursor", int64_t(0)));
        for (auto& n : body["notifications"]) {
            auto parsed = ParseNotification(n);
            {
                // The notification is stored before the handler hears of it, so the handler can
                // already open it by id. The lock ends first because the mutex is not recursive
                // and Received() or OpenNotification() would take it again.
                std::lock_guard lock(core->mutex);
                core->received.push_back(parsed);
            }
            if (core->receivedHandler) core->receivedHandler(parsed);
        }
    }
}

// Built outside the coroutines: g++ 12 mishandles string literals in braced lists inside them.
net::HttpRequest EnableCall(const std::string& id, const std::string& appId, bool enabled) {
    return DeviceCall(id, {{"app_id", appId}, {"enabled", enabled}});
}

// Remembers which switch value went out with the request, then compares it with the current one
// when the answer arrives. A failed or malformed answer leaves the id empty and starts no poll.
Task<void> SubscribeTask(std::shared_ptr<PushCore> core) {
    bool enabled;
    {
        std::lock_guard lock(core->mutex);
        enabled = core->enabled;
    }
    auto reply = co_await core->Send(SubscribeCall(core->appId, enabled));
    if (core->stopping) co_return;
    auto body = nlohmann::json::parse(reply.text, nullptr, false);
    if (reply.status != 200 || !body.is_object() || !body.contains("id") || !body["id"].is_string())
        co_return;
    bool changed;
    {
        std::lock_guard lock(core->mutex);
        core->subscriptionId = body["id"].get<std::string>();
        // Id and switch are handled under one lock, so no change slips between them. If true was
        // sent and SetPushEnabled(false) came while the request was open, EnableTask saw no id and
        // sent nothing; `changed` is then true and the false is sent below.
        changed = core->enabled != enabled;
        enabled = core->enabled;
    }
    // Not awaited, as the loop runs until shutdown and the correction below would otherwise wait
    // for it.
    PollLoop(core);
    if (changed && !core->stopping) {
        auto again = co_await core->Send(EnableCall(body["id"].get<std::string>(), core->appId, enabled));
        (void)again;
    }
}

Task<PushResult<bool>> DeviceTask(std::shared_ptr<PushCore> core, nlohmann::ordered_json change) {
    std::string id;
    {
        std::lock_guard lock(core->mutex);
        id = core->subscriptionId;
    }
    // The id is part of the request path, so without one there is no device to address.
    if (id.empty()) co_return PushResult<bool>::Failure("this device has no subscription yet");
    // Added here for every change, so callers supply only the members they want altered.
    change["app_id"] = core->appId;
    auto reply = co_await core->Send(DeviceCall(id, change));
    if (reply.status != 200) co_return PushResult<bool>::Failure(ReplyError(reply));
    co_return PushResult<bool>::Success(true);
}

Task<PushResult<bool>> EnableTask(std::shared_ptr<PushCore> core, bool enabled) {
    bool subscribed;
    {
        std::lock_guard lock(core->mutex);
        core->enabled = enabled;
        // Taken under the same lock as the switch: either the id is there and the change is sent
        // from here, or SubscribeTask sees the new value when it stores the id.
        subscribed = !core->subscriptionId.empty();
    }
    // Before the subscription the switch travels with it.
    if (!subscribed) co_return PushResult<bool>::Success(true);
    nlohmann::ordered_json change;
    change["enabled"] = enabled;
    auto r = co_await DeviceTask(core, change);
    co_return r;
}

Task<PushResult<NotificationResponse>> PostTask(std::shared_ptr<PushCore> core,
                                                nlohmann::ordered_json request) {
    using R = PushResult<NotificationResponse>;
    // Replaces an app id the caller may have put in the request.
    request["app_id"] = core->appId;
    auto reply = co_await core->Send(JsonCall(net::HttpMethod::Post, "/api/v1/notifications", request));
    if (reply.status != 200) co_return R::Failure(ReplyError(reply));
    auto body = nlohmann::ordered_json::parse(reply.text, nullptr, false);
    if (!body.is_object()) co_return R::Failure("the push service's answer is not JSON");
    // An answer whose members have other types than the service's is kept whole in `raw` for
    // the caller to judge; reading them must not throw.
    NotificationResponse response;
    // A missing or wrongly typed id leaves the text empty and the result still counts as a
    // success, so callers should check the id before they use it to cancel.
    if (auto id = body.find("id"); id != body.end() && id->is_string()) response.id = id->get<std::string>();
    if (auto n = body.find("recipients"); n != body.end() && n->is_number_integer())
        response.recipients = n->get<int>();
    response.raw = body;
    co_return R::Success(std::move(response));
}

Task<PushResult<bool>> CancelTask(std::shared_ptr<PushCore> core, std::string id, std::string restKey) {
    // The app id travels in the query because this call has no body. Both values are
    // percent-encoded so that a slash or ampersand in them cannot change the path or the query.
    net::HttpRequest call =
        net::ServiceCall(net::HttpMethod::Delete, "/api/v1/notifications/" + net::PercentEncode(id) +
                                                      "?app_id=" + net::PercentEncode(core->appId));
    call.headers.emplace_back("Authorization", "Basic " + restKey);
    auto reply = co_await core->Send(std::move(call));
    // Any 2xx status counts as cancelled here, where the other calls accept 200 alone.
    if (reply.status < 200 || reply.status >= 300) co_return PushResult<bool>::Failure(ReplyError(reply));
    co_return PushResult<bool>::Success(true);
}

}  // namespace

// The flag is set before the cancel so that a task woken by it already sees the stop. This blocks
// until running opened handlers return, so such a handler must not wait for the UI thread, nor
// destroy the client from its own thread, which cannot join itself.
void PushCore::Shutdown() {
    stopping = true;
    stop.Cancel();
    std::vector<std::thread> done;
    {
        std::lock_guard lock(mutex);
        // The threads are moved out and joined without the lock, since a handler may be calling a
        // method that needs it.
        done.swap(openers);
    }
    for (auto& t : done) {
        if (t.joinable()) t.join();
    }
}

PushClient::PushClient(std::string restUrl, std::string appId, std::shared_ptr<net::HttpClient> http)
    : core_(std::make_shared<PushCore>(std::move(restUrl), std::move(appId), std::move(http))) {}

// Explicit, because tasks still under way hold the core and would delay its own destructor.
PushClient::~PushClient() { core_->Shutdown(); }

void PushClient::Initialize() {
    if (core_->initialized) return;
    core_->initialized = true;
    SubscribeTask(core_);
}

const char* PushLogLevelName(PushLogLevel level) {
    switch (level) {
        case PushLogLevel::None: return "None";
        case PushLogLevel::Fatal: return "Fatal";
        case PushLogLevel::Error: return "Error";
        case PushLogLevel::Warn: return "Warn";
        case PushLogLevel::Info: return "Info";
        case PushLogLevel::Debug: return "Debug";
        case PushLogLevel::Verbose: return "Verbose";
    }
    // Reached only by a value outside the enumerators.
    return "None";
}

void PushClient::SetLogLevel(PushLogLevel level) {
    std::lock_guard lock(core_->mutex);
    core_->logLevel = level;
}

PushLogLevel PushClient::LogLevel() const {
    std::lock_guard lock(core_->mutex);
    return core_->logLevel;
}

void PushClient::SetAlertLevel(PushLogLevel level) {
    std::lock_guard lock(core_->mutex);
    core_->alertLevel = level;
}

PushLogLevel PushClient::AlertLevel() const {
    std::lock_guard lock(core_->mutex);
    return core_->alertLevel;
}

// LogLevel() takes the mutex itself, so it must not be held here. The address needs no lock, as
// nothing changes it after construction.
std::string PushClient::Describe() const {
    return "velmor push client (" + core_->baseUrl + ", log level " + PushLogLevelName(LogLevel()) + ")";
}

std::optional<std::string> PushClient::SubscriptionId() const {
    std::lock_guard lock(core_->mutex);
    if (core_->subscriptionId.empty()) return std::nullopt;
    return core_->subscriptionId;
}

Task<PushResult<bool>> PushClient::SetPushEnabled(bool enabled) { return EnableTask(core_, enabled); }

bool PushClient::PushEnabled() const {
    std::lock_guard lock(core_->mutex);
    return core_->enabled;
}

Task<PushResult<bool>> PushClient::SendTag(std::string key, std::string value) {
    nlohmann::ordered_json change;
    // Makes a body such as {"tags":{"level":"5"}}, to which DeviceTask adds the app id.
    change["tags"][key] = value;
    return DeviceTask(core_, std::move(change));
}

void PushClient::SetPermissionAnswer(bool granted) {
    std::lock_guard lock(core_->mutex);
    core_->permissionAnswer = granted;
}

Task<bool> PushClient::PromptForPushPermission() {
    std::optional<bool> answer;
    {
        // The answer is copied so that the lock is released before the task suspends; a later
        // SetPermissionAnswer() does not alter a prompt already shown.
        std::lock_guard lock(core_->mutex);
        ++core_->prompts;
        answer = core_->permissionAnswer;
    }
    if (!answer) {
        // The system prompt: the person's answer comes from the device script.
        auto state = co_await device::Device::RequestPermission("notifications");
        co_return state == device::PermissionState::Granted;
    }
    // The prompt answers later, as a person would.
    TaskSource<bool> source;
    bool value = *answer;
    MainThread::Post([source, value]() mutable { source.SetResult(value); });
    auto granted = co_await source.GetTask();
    co_return granted;
}

int PushClient::PermissionPrompts() const {
    std::lock_guard lock(core_->mutex);
    return core_->prompts;
}

Task<PushResult<NotificationResponse>> PushClient::PostNotification(nlohmann::ordered_json request) {
    return PostTask(core_, std::move(request));
}

Task<PushResult<bool>> PushClient::CancelNotification(std::string notificationId, std::string restKey) {
    return CancelTask(core_, std::move(notificationId), std::move(restKey));
}

// Hands out a copy, so the caller can walk it while the poll loop appends.
std::vector<PushNotification> PushClient::Received() const {
    std::lock_guard lock(core_->mutex);
    return core_->received;
}

void PushClient::SetReceivedHandler(std::function<void(const PushNotification&)> handler) {
    core_->receivedHandler = std::move(handler);
}

void PushClient::SetNotificationOpenedHandler(std::function<void(const OpenedNotification&)> handler) {
    std::lock_guard lock(core_->mutex);
    core_->openedHandler = std::move(handler);
}

// Takes the first match if an id arrived twice. The result tells whether the notification is
// known, so it is true even when no handler is set and nothing runs.
bool PushClient::OpenNotification(const std::string& notificationId) {
    std::lock_guard lock(core_->mutex);
    auto it = std::find_if(core_->received.begin(), core_->received.end(),
                           [&](const PushNotification& n) { return n.id == notificationId; });
    if (it == core_->received.end() || !core_->openedHandler) return it != core_->received.end();
    // Copied out of the list, because the handler runs on another thread while `received` may grow
    // and move its elements. An empty template id becomes an unset one.
    OpenedNotification opened{it->id, it->templateId.empty() ? std::nullopt : std::optional(it->templateId),
                              it->additionalData};
    // The tap counts as outside work until the handler has run, so a stepped clock waits for
    // what the handler hands to the UI thread.
    core_->openers.emplace_back(
        [handler = core_->openedHandler, opened, work = ExternalWork()] { handler(opened); });
    return true;
}

}  // namespace engine::push
