#pragma once
// The client of the hosted chat service. Call it on the UI thread; every call returns a task that
// completes there with a value or a ChatError (code, code name, message). Channel events come
// from a long-poll loop of the client's own and reach the registered handlers on the UI thread.
//
//     engine::chat::ChatClient chat(engine::Settings::ChatBaseUrl());
//     auto me = co_await chat.Connect("42");
//     auto channel = co_await chat.CreateGroupChannel({"Chat between: 7 and 42", {"42", "7"}, {"42", "7"},
//     true}); auto sent = co_await chat.SendUserMessage(channel.value->url, {"hello", "ItemType",
//     "VELMORDATA"});
#include <memory>
#include <string>
#include <vector>

#include "engine/chat/ChatTypes.h"
#include "engine/core/Task.h"

namespace engine::net {
class HttpClient;
}

namespace engine::chat {

struct ChatCore;
class PreviousMessageListQuery;

class ChatClient {
  public:
    // `baseUrl`: the chat service's address (Settings::ChatBaseUrl(), "http://127.0.0.1:PORT/chat");
    // `http`: the HTTP client to go through (none: the process-wide one).
    explicit ChatClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http = nullptr);
    // Ends the event loop; calls in flight still complete (with their answer or as cancelled).
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    // Connects as `userId` and starts the event loop. A connect made while an earlier one is
    // still pending supersedes it: the earlier one answers ConnectionCanceled.
    Task<ChatResult<ChatUser>> Connect(std::string userId);
    // The connected user, as connect (or the last update) returned it.
    const std::optional<ChatUser>& CurrentUser() const;
    Task<ChatStatus> Disconnect();

    // Users by id (first page; unknown ids are left out), with their last seen time.
    Task<ChatResult<std::vector<ChatUser>>> GetUsers(std::vector<std::string> userIds);
    // The current user's nickname and profile image (bytes, a file, or a URL).
    Task<ChatResult<ChatUser>> UpdateCurrentUserInfo(UserUpdateParams params);

    // Creates the channel, or returns the existing distinct channel of exactly these members.
    Task<ChatResult<GroupChannel>> CreateGroupChannel(GroupChannelParams params);
    Task<ChatResult<GroupChannel>> GetGroupChannel(std::string channelUrl);
    Task<ChatStatus> DeleteGroupChannel(std::string channelUrl);

    Task<ChatResult<ChatMessage>> SendUserMessage(std::string channelUrl, UserMessageParams params);
    Task<ChatResult<ChatMessage>> SendFileMessage(std::string channelUrl, FileMessageParams params);
    // Allowed to the sender and to the channel's operators; every member gets an update event.
    Task<ChatResult<ChatMessage>> UpdateMessage(std::string channelUrl, int64_t messageId,
                                                MessageUpdateParams params);

    // Messages around a creation time (see MessageListParams).
    Task<ChatResult<std::vector<ChatMessage>>> GetMessagesByTimestamp(std::string channelUrl,
                                                                      int64_t timestamp,
                                                                      MessageListParams params);
    // Pages backwards from the newest message; each Load() answers the next older page.
    std::shared_ptr<PreviousMessageListQuery> CreatePreviousMessageListQuery(
        std::string channelUrl, int limit, bool reverse = false,
        MessageTypeFilter type = MessageTypeFilter::All);

    // Handlers get received messages of other members and updates of any member's messages.
    void AddChannelHandler(std::string id, ChannelHandler handler);
    void RemoveChannelHandler(const std::string& id);

  private:
    std::shared_ptr<ChatCore> core_;
};

class PreviousMessageListQuery {
  public:
    PreviousMessageListQuery(std::weak_ptr<ChatCore> core, std::string channelUrl, int limit, bool reverse,
                             MessageTypeFilter type);
    // The next older page: oldest first (newest first with reverse). An empty page ends it.
    Task<ChatResult<std::vector<ChatMessage>>> Load();
    bool HasMore() const { return state_->hasMore; }
    bool IsLoading() const { return state_->loading; }

  private:
    struct State {
        std::weak_ptr<ChatCore> core;
        std::string channelUrl;
        int limit = 20;
        bool reverse = false;
        MessageTypeFilter type = MessageTypeFilter::All;
        std::optional<int64_t> oldestId;
        bool hasMore = true;
        bool loading = false;
    };
    static Task<ChatResult<std::vector<ChatMessage>>> LoadTask(std::shared_ptr<State> state);
    std::shared_ptr<State> state_;
};

}  // namespace engine::chat
