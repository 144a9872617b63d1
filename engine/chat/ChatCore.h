#pragma once
// The chat client's inside, shared by its tasks, its history queries and its event loop. Tasks
// hold it by shared pointer, so a client dropped while a call is in flight is not touched after.
#include <nlohmann/json.hpp>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "engine/chat/ChatTypes.h"
#include "engine/remote/WorkerHttp.h"

namespace engine::chat {

struct ChatCore : std::enable_shared_from_this<ChatCore> {
    explicit ChatCore(std::string baseUrl);
    ~ChatCore();

    // Session, shared with the event loop.
    std::mutex mutex;
    std::string sessionKey;
    std::string userId;
    std::optional<int64_t> cursor;  // the last event seen; kept across reconnects of one user
    bool stopping = false;
    std::condition_variable wake;

    // UI thread only.
    std::optional<ChatUser> currentUser;
    uint64_t connectGeneration = 0;
    std::map<std::string, ChannelHandler> handlers;

    std::string baseUrl;
    std::unique_ptr<remote::WorkerHttp> http;
    std::thread poller;
    std::unique_ptr<remote::Connection> pollConnection;

    // A call with the session key; answers NotConnected without one.
    Task<ChatResult<nlohmann::json>> Call(remote::HttpCall call);
    void StartPolling();
    void Shutdown();
    void PollLoop();
    void Dispatch(const std::string& kind, const std::string& channelUrl, const ChatMessage& message);
};

// Reading the service's answers.
ChatResult<nlohmann::json> ReadReply(const remote::HttpReply& reply);
ChatUser ParseUser(const nlohmann::json& j);
ChatMessage ParseMessage(const nlohmann::json& j);
GroupChannel ParseChannel(const nlohmann::json& j);
std::vector<ChatMessage> ParseMessages(const nlohmann::json& j);
const char* FilterName(MessageTypeFilter f);

}  // namespace engine::chat
