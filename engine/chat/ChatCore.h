#pragma once
// The chat client's inside, shared by its tasks, its history queries and its event loop. Tasks
// hold it by shared pointer, so a client dropped while a call is in flight is not touched after.
// Everything runs on the UI thread; the event loop is a task awaiting long-polls.
#include <nlohmann/json.hpp>

#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/chat/ChatTypes.h"
#include "engine/net/HttpTypes.h"

namespace engine::net {
class HttpClient;
}

namespace engine::chat {

struct ChatCore : std::enable_shared_from_this<ChatCore> {
    ChatCore(std::string baseUrl, std::shared_ptr<net::HttpClient> http);

    // Everything here lives on the UI thread.
    std::string baseUrl;
    std::shared_ptr<net::HttpClient> http;
    std::string sessionKey;
    std::string userId;
    std::optional<int64_t> cursor;  // the last event seen; kept across reconnects of one user
    std::optional<ChatUser> currentUser;
    uint64_t connectGeneration = 0;
    std::map<std::string, ChannelHandler> handlers;
    bool stopping = false;
    bool polling = false;
    CancellationSource stop;

    Task<net::HttpResult> Send(net::HttpRequest call);
    // A call with the session key; answers NotConnected without one.
    Task<ChatResult<nlohmann::json>> Call(net::HttpRequest call);
    void StartPolling();
    void Shutdown();
    void Dispatch(const std::string& kind, const std::string& channelUrl, const ChatMessage& message);
};

// Ends the session the key names (not necessarily the client's current one).
net::HttpRequest EndSessionCall(const std::string& key);

// Reading the service's answers.
ChatResult<nlohmann::json> ReadReply(const net::HttpResult& reply);
ChatUser ParseUser(const nlohmann::json& j);
ChatMessage ParseMessage(const nlohmann::json& j);
GroupChannel ParseChannel(const nlohmann::json& j);
std::vector<ChatMessage> ParseMessages(const nlohmann::json& j);
const char* FilterName(MessageTypeFilter f);

}  // namespace engine::chat
