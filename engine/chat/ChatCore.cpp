#include "engine/chat/ChatCore.h"

#include "engine/core/Log.h"
#include "engine/core/MainThread.h"

namespace engine::chat {

namespace {

std::string Str(const nlohmann::json& j, const char* key) {
    return j.is_object() && j.contains(key) && j[key].is_string() ? j[key].get<std::string>() : std::string();
}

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

ChatResult<nlohmann::json> ReadReply(const remote::HttpReply& reply) {
    using R = ChatResult<nlohmann::json>;
    if (!reply.Answered()) {
        return R::Failure(MakeError(ErrorCode::NetworkError, "NetworkError",
                                    "the chat service did not answer: " + reply.error));
    }
    auto body = nlohmann::json::parse(reply.body, nullptr, false);
    if (reply.status >= 200 && reply.status < 300) {
        if (body.is_discarded()) {
            return R::Failure(MakeError(ErrorCode::MalformedResponse, "MalformedResponse",
                                        "the chat service's answer is not JSON"));
        }
        return R::Success(std::move(body));
    }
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

ChatCore::ChatCore(std::string base)
    : baseUrl(std::move(base)),
      http(std::make_unique<remote::WorkerHttp>(baseUrl)),
      pollConnection(std::make_unique<remote::Connection>(baseUrl)) {}

ChatCore::~ChatCore() { Shutdown(); }

Task<ChatResult<nlohmann::json>> ChatCore::Call(remote::HttpCall call) {
    std::string key;
    {
        std::lock_guard lock(mutex);
        key = sessionKey;
    }
    if (key.empty() || !http) {
        co_return ChatResult<nlohmann::json>::Failure(
            MakeError(ErrorCode::NotConnected, "NotConnected", "connect the chat user first"));
    }
    call.headers.emplace_back("Session-Key", key);
    auto reply = co_await http->Send(std::move(call));
    co_return ReadReply(reply);
}

void ChatCore::StartPolling() {
    if (poller.joinable()) return;
    poller = std::thread([this] { PollLoop(); });
}

void ChatCore::Shutdown() {
    {
        std::lock_guard lock(mutex);
        if (stopping && !poller.joinable() && !http) return;
        stopping = true;
    }
    wake.notify_all();
    if (poller.joinable()) {
        // The loop may be about to start a poll as the interrupt lands: repeat it until it ends.
        std::atomic<bool> done{false};
        std::thread joiner([&] {
            poller.join();
            done = true;
        });
        while (!done) {
            pollConnection->Interrupt();
            std::unique_lock lock(mutex);
            wake.wait_for(lock, std::chrono::milliseconds(20));
        }
        joiner.join();
    }
    http.reset();
}

void ChatCore::Dispatch(const std::string& kind, const std::string& channelUrl, const ChatMessage& message) {
    auto copy = handlers;  // a handler may add or remove handlers
    for (auto& [id, h] : copy) {
        if (kind == "received" && h.onMessageReceived) h.onMessageReceived(channelUrl, message);
        if (kind == "updated" && h.onMessageUpdated) h.onMessageUpdated(channelUrl, message);
    }
}

// The long-poll loop (its own thread): asks for the events after the last one seen, posts each to
// the UI thread, and keeps going through service restarts: an answer-less poll is retried with a
// growing pause, an ended session is replaced by connecting again as the same user. The cursor
// stays, so no event is missed or delivered twice. Polls are not outside work for test loops.
void ChatCore::PollLoop() {
    int backoffMs = 0;
    int64_t lastDelivered = -1;
    while (true) {
        std::string key, user;
        std::optional<int64_t> since;
        {
            std::unique_lock lock(mutex);
            if (backoffMs > 0)
                wake.wait_for(lock, std::chrono::milliseconds(backoffMs), [&] { return stopping; });
            wake.wait(lock, [&] { return stopping || !sessionKey.empty(); });
            if (stopping) return;
            key = sessionKey;
            user = userId;
            since = cursor;
        }
        remote::HttpCall call;
        call.path = "/chat/v1/events?wait=20";
        if (since) call.path += "&since=" + std::to_string(*since);
        call.headers.emplace_back("Session-Key", key);
        call.timeoutSeconds = 30;
        auto reply = pollConnection->Perform(call);
        {
            std::lock_guard lock(mutex);
            if (stopping) return;
        }
        if (reply.status == 200) {
            auto body = nlohmann::json::parse(reply.body, nullptr, false);
            if (!body.is_object() || !body.contains("events") || !body["events"].is_array()) {
                backoffMs = 500;
                continue;
            }
            {
                std::lock_guard lock(mutex);
                if (userId != user) continue;  // another user connected meanwhile
                int64_t next = body.value("cursor", int64_t(0));
                if (!cursor || next > *cursor) cursor = next;
            }
            for (auto& e : body["events"]) {
                int64_t seq = e.value("seq", int64_t(0));
                if (seq <= lastDelivered) continue;
                lastDelivered = seq;
                std::string kind = e.value("kind", "");
                std::string channelUrl = e.value("channelUrl", "");
                ChatMessage message = ParseMessage(e.value("message", nlohmann::json::object()));
                std::weak_ptr<ChatCore> weak = weak_from_this();
                MainThread::Post([weak, kind, channelUrl, message] {
                    if (auto core = weak.lock()) core->Dispatch(kind, channelUrl, message);
                });
            }
            backoffMs = 0;
        } else if (reply.status == 401) {
            {
                std::lock_guard lock(mutex);
                if (sessionKey != key) continue;  // disconnected or connected anew meanwhile
            }
            remote::HttpCall connect;
            connect.method = "POST";
            connect.path = "/chat/v1/connect";
            connect.body = nlohmann::json{{"userId", user}}.dump();
            auto again = pollConnection->Perform(connect);
            auto body = nlohmann::json::parse(again.body, nullptr, false);
            if (again.status == 200 && body.is_object() && body.contains("sessionKey") &&
                body["sessionKey"].is_string()) {
                std::string renewed = body["sessionKey"].get<std::string>();
                bool taken = false;
                {
                    std::lock_guard lock(mutex);
                    if (userId == user && sessionKey == key) {
                        sessionKey = renewed;
                        taken = true;
                        if (!cursor) cursor = body.value("cursor", int64_t(0));
                    }
                }
                if (!taken) {
                    // The client disconnected while this connect was on its way: end it again.
                    remote::HttpCall end;
                    end.method = "DELETE";
                    end.path = "/chat/v1/sessions/current";
                    end.headers.emplace_back("Session-Key", renewed);
                    pollConnection->Perform(end);
                    continue;
                }
                backoffMs = 0;
                Log::Info("[chat] session renewed after the service ended it");
            } else {
                backoffMs = std::min(2000, std::max(100, backoffMs * 2));
            }
        } else {
            backoffMs = std::min(2000, std::max(100, backoffMs * 2));
        }
    }
}

}  // namespace engine::chat
