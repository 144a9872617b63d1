/*
 * Sends the chat client's requests, turns the service's answers into records or errors, and keeps
 * a long-poll running that feeds channel events to the registered handlers. Call adds the session
 * key and lets ReadReply sort the answer into JSON or an error; the Parse functions build records
 * from such JSON. PollLoop uses Send directly, because it needs the raw status to notice an ended
 * session and renew it. Both paths share sessionKey, so the loop compares its own copy with the
 * current key after a request before acting on the answer.
 */
#include "engine/chat/ChatCore.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServiceCall.h"

namespace engine::chat {

namespace {

// A non-object, a missing key or a value of another type gives an empty string. contains has to
// come before j[key], because indexing a const object with an absent key is undefined in the JSON
// library.
std::string Str(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

// Falls back to 0, so an absent number and a real 0 look alike to the caller. A fractional number
// is accepted and truncated: 12.9 becomes 12.
int64_t Int(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_number() ? j[key].get<int64_t>() : 0;
}

}  // namespace

const char* FilterName(MessageTypeFilter f) {
    switch (f) {
        case MessageTypeFilter::User:
            return "user";
        case MessageTypeFilter::File:
            return "file";
        default:
            return "all";
    }
}

ChatResult<nlohmann::json> ReadReply(const net::HttpResult& reply) {
    using R = ChatResult<nlohmann::json>;
    if (!!reply.IsNetworkFailure()) {
        return R::Failure(MakeError(ErrorCode::NetworkError, "NetworkError",
                                    "the chat service did not answer: " + reply.error));
    }
    // With exceptions turned off, bad JSON yields a discarded value instead of a throw. That value
    // is not an object either, so the error branch below needs no extra test for it.
    auto body = nlohmann::json::parse(reply.text, nullptr, false);
    if (reply.status >= 200 && reply.status < 300) {
        if (body.is_discarded()) {
            return R::Failure(MakeError(ErrorCode::MalformedResponse, "MalformedResponse",
                                        "the chat service's answer is not JSON"));
        }
        return R::Success(std::move(body));
    }
    // An error body with an integer code passes on the service's own error. Anything else, such as
    // an HTML page with status 503, becomes MalformedResponse with the text "the chat service
    // answered 503".
    if (body.is_object() && body.contains("code") && body["code"].is_number_integer()) {
        return R::Failure(MakeError(body["code"].get<int>(), Str(body, "codeName"), Str(body, "message")));
    }
    return R::Failure(MakeError(ErrorCode::MalformedResponse, "MalformedResponse",
                                "the chat service answered " + std::to_string(reply.status)));
}

ChatUser ParseUser(const nlohmann::json& j) {
    ChatUser u;
    u.userId = Str(j, "userId");
    u.nickname = Str(j, "nickname");
    u.profileUrl = Str(j, "profileUrl");
    u.isOnline = j.is_object() && j.value("isOnline", false);
    u.lastSeenAt = Int(j, "lastSeenAt");
    return u;
}

ChatMessage ParseMessage(const nlohmann::json& j) {
    ChatMessage m;
    m.kind = Str(j, "type") == "file" ? ChatMessage::Kind::File : ChatMessage::Kind::User;
    m.messageId = Int(j, "messageId");
    m.channelUrl = Str(j, "channelUrl");
    if (j.is_object() && j.contains("sender")) m.sender = ParseUser(j["sender"]);
    m.createdAt = Int(j, "createdAt");
    m.updatedAt = Int(j, "updatedAt");
    m.message = Str(j, "message");
    m.customType = Str(j, "customType");
    m.data = Str(j, "data");
    m.mentionType = Str(j, "mentionType");
    if (j.is_object() && j.contains("mentionedUserIds") && j["mentionedUserIds"].is_array()) {
        for (auto& id : j["mentionedUserIds"]) {
            if (id.is_string()) m.mentionedUserIds.push_back(id.get<std::string>());
        }
    }
    m.name = Str(j, "name");
    m.type = Str(j, "fileType");  // "type" names the message kind
    m.size = Int(j, "size");
    m.url = Str(j, "url");
    m.plainUrl = Str(j, "plainUrl");
    return m;
}

std::vector<ChatMessage> ParseMessages(const nlohmann::json& j) {
    std::vector<ChatMessage> out;
    if (j.is_object() && j.contains("messages") && j["messages"].is_array()) {
        // An entry that is not an object still adds a message with default fields, so the result
        // is as long as the array.
        for (auto& m : j["messages"]) out.push_back(ParseMessage(m));
    }
    return out;
}

GroupChannel ParseChannel(const nlohmann::json& j) {
    GroupChannel c;
    c.url = Str(j, "channelUrl");
    c.name = Str(j, "name");
    c.isDistinct = j.is_object() && j.value("isDistinct", false);
    c.createdAt = Int(j, "createdAt");
    if (j.is_object() && j.contains("members") && j["members"].is_array()) {
        for (auto& u : j["members"]) c.members.push_back(ParseUser(u));
    }
    if (j.is_object() && j.contains("operatorIds") && j["operatorIds"].is_array()) {
        for (auto& id : j["operatorIds"]) {
            if (id.is_string()) c.operatorIds.push_back(id.get<std::string>());
        }
    }
    return c;
}

ChatCore::ChatCore(std::string base, std::shared_ptr<net::HttpClient> client)
    : baseUrl(std::move(base)), http(client ? std::move(client) : net::HttpClient::Default()) {}

Task<net::HttpResult> ChatCore::Send(net::HttpRequest call) {
    return net::SendToService(http, baseUrl, std::move(call));
}

// The key is copied into the headers before the await, so a disconnect or new connect during the
// call does not alter the request. After the await only the reply is used, not this object.
Task<ChatResult<nlohmann::json>> ChatCore::Call(net::HttpRequest call) {
    if (sessionKey.empty() || stopping) {
        co_return ChatResult<nlohmann::json>::Failure(
            MakeError(ErrorCode::NotConnected, "NotConnected", "connect the chat user first"));
    }
    call.headers.emplace_back("Session-Key", sessionKey);
    auto reply = co_await Send(std::move(call));
    co_return ReadReply(reply);
}

void ChatCore::Shutdown() {
    // Set before Cancel, because cancelling runs the registered callbacks right here, and work
    // resumed by them must already see stopping as true.
    stopping = true;
    stop.Cancel();
}

void ChatCore::Dispatch(const std::string& kind, const std::string& channelUrl, const ChatMessage& message) {
    // The round uses the handlers as they were at its start: one removed by an earlier handler is
    // still called for this message, and one added waits for the next.
    auto copy = handlers;  // a handler may add or remove handlers
    for (auto& [id, h] : copy) {
        if (kind == "received" && h.onMessageReceived) h.onMessageReceived(channelUrl, message);
        if (kind == "updated" && h.onMessageUpdated) h.onMessageUpdated(channelUrl, message);
    }
}

net::HttpRequest EndSessionCall(const std::string& key) {
    net::HttpRequest call = net::ServiceCall(net::HttpMethod::Delete, "/v1/sessions/current");
    call.headers.emplace_back("Session-Key", key);
    return call;
}

namespace {

net::HttpRequest PollCall(const std::string& key, std::optional<int64_t> since, CancellationToken cancel) {
    net::HttpRequest call = net::ServiceCall(net::HttpMethod::Get, "/v1/events?wait=20");
    // With the cursor at 41 the URL ends in ?wait=20&since=41; without a cursor the parameter is
    // left out.
    if (since) call.url += "&since=" + std::to_string(*since);
    call.headers.emplace_back("Session-Key", key);
    call.timeoutSeconds = 30;
    call.countsAsExternalWork = false;  // a long-poll stays open
    call.cancel = std::move(cancel);
    return call;
}

net::HttpRequest ConnectAgainCall(const std::string& user, CancellationToken cancel) {
    net::HttpRequest call =
        net::ServiceJsonCall(net::HttpMethod::Post, "/v1/connect", nlohmann::json{{"userId", user}}.dump());
    call.countsAsExternalWork = false;
    call.cancel = std::move(cancel);
    return call;
}

// The event loop: asks for the events after the last one seen and hands each to the handlers. It
// keeps going through service restarts: an answer-less poll is retried after a growing pause, and
// a session the service has ended is replaced by connecting again as the same user. The cursor
// stays, so no event is missed or handled twice. Polls are not outside work for test loops.
Task<void> PollLoop(std::shared_ptr<ChatCore> core) {
    int backoffMs = 0;
    int64_t lastHandled = -1;
    while (!core->stopping && !core->sessionKey.empty()) {
        if (backoffMs > 0) {
            bool waited = co_await Delay(backoffMs, core->stop.Token());
            if (!waited || core->stopping) break;
            if (core->sessionKey.empty()) break;
        }
        // Copies, because the members can change while the loop is suspended. Comparing the two
        // afterwards shows whether an answer still belongs to the current session.
        std::string key = core->sessionKey;
        std::string user = core->userId;
        auto reply = co_await core->Send(PollCall(key, core->cursor, core->stop.Token()));
        if (core->stopping) break;
        if (core->sessionKey != key) continue;  // disconnected or connected anew meanwhile
        if (reply.status == 200) {
            auto body = nlohmann::json::parse(reply.text, nullptr, false);
            if (!body.is_object() || !body.contains("events") || !body["events"].is_array()) {
                // The cursor has not moved, so the next poll asks for the same events; the pause
                // keeps repeated bad answers from causing a tight loop.
                backoffMs = 500;
                continue;
            }
            int64_t next = body.value("cursor", int64_t(0));
            // Polling moves the cursor only forward: at 50, an answer with 45 leaves it at 50 and
            // one with 53 makes it 53. While it is unset, the first answer sets it.
            if (!core->cursor || next > *core->cursor) core->cursor = next;
            backoffMs = 0;
            for (auto& e : body["events"]) {
                int64_t seq = e.value("seq", int64_t(0));
                if (seq <= lastHandled) continue;
                lastHandled = seq;
                core->Dispatch(e.value("kind", ""), e.value("channelUrl", ""),
                               ParseMessage(e.value("message", nlohmann::json::object())));
                // The handler may have shut the client down or changed the session, and the rest
                // of this batch belongs to the old one.
                if (core->stopping || core->sessionKey != key) break;
            }
        } else if (reply.status == 401) {
            auto again = co_await core->Send(ConnectAgainCall(user, core->stop.Token()));
            if (core->stopping) break;
            auto body = nlohmann::json::parse(again.text, nullptr, false);
            if (again.status == 200 && body.is_object() && body.contains("sessionKey") &&
                body["sessionKey"].is_string()) {
                std::string renewed = body["sessionKey"].get<std::string>();
                if (core->sessionKey != key || core->userId != user) {
                    // Disconnected or connected anew meanwhile: the renewed session is nobody's,
                    // and left open it would keep the user online.
                    core->Send(EndSessionCall(renewed));
                } else {
                    core->sessionKey = renewed;
                    // A service that lost its events (a new in-memory world) numbers from 0 again.
                    int64_t serviceCursor = body.value("cursor", int64_t(0));
                    if (!core->cursor || serviceCursor < *core->cursor) core->cursor = serviceCursor;
                    Log::Info("[chat] session renewed after the service ended it");
                    backoffMs = 0;
                }
            } else {
                // The refused key stays in place, so the loop goes on after the pause and the next
                // 401 leads to another attempt to connect.
                backoffMs = net::NextRetryDelayMs(backoffMs);
            }
        } else {
            backoffMs = net::NextRetryDelayMs(backoffMs);
        }
    }
    core->polling = false;
}

}  // namespace

void ChatCore::StartPolling() {
    // One loop serves successive sessions: when the key is replaced during a poll, the running
    // loop goes on with the new key, so starting again does nothing.
    if (polling || stopping) return;
    polling = true;
    // shared_from_this needs a core that is already owned by a shared_ptr and throws otherwise.
    PollLoop(shared_from_this());
}

}  // namespace engine::chat
