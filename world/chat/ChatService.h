#pragma once
// The hosted chat service's stand-in: users, distinct group channels with members and operators,
// user and file messages with stored files, message updates, the two history queries and channel
// events delivered by long-poll. Every call after connect carries the session key that connect
// issued; a session only reads and writes channels its user is a member of.
//
// Routes (all JSON unless said otherwise; errors answer {"code", "codeName", "message"}):
//   POST   /chat/v1/connect                          {"userId"} -> {"sessionKey","cursor","user"}
//   DELETE /chat/v1/sessions/current                 ends the session (the user's last seen time)
//   GET    /chat/v1/users?ids=a,b                    -> {"users":[...]}
//   PUT    /chat/v1/users/me                         {"nickname"?, "profileUrl"?} -> user
//   POST   /chat/v1/users/me/profile_image           multipart "file" (+ "nickname") -> user
//   POST   /chat/v1/channels                         {"name","userIds","operatorIds","isDistinct"}
//   GET    /chat/v1/channels/{url}                   -> channel with members and operators
//   DELETE /chat/v1/channels/{url}                   operators only
//   POST   /chat/v1/channels/{url}/messages          user message -> message
//   POST   /chat/v1/channels/{url}/files             multipart "file","name","type",... -> message
//   PUT    /chat/v1/channels/{url}/messages/{id}     {"message"?,"customType"?,"data"?} -> message
//   GET    /chat/v1/channels/{url}/messages          previous messages (see History.cpp)
//   GET    /chat/v1/channels/{url}/messages/around   by timestamp with prev/next counts
//   GET    /chat/v1/events?since=N&wait=S            long-poll -> {"events":[...],"cursor"}
//   GET    /chat/v1/files/{dir}/{name}?auth=T        a stored file
#include <nlohmann/json.hpp>

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

#include "world/Database.h"
#include "world/LongPolls.h"
#include "world/Service.h"

namespace world {

class ChatService : public Service {
  public:
    static constexpr size_t kDefaultMaxUploadBytes = 25u * 1024u * 1024u;
    // A session without a long-poll in flight and without a call for this long is gone.
    static constexpr int64_t kSessionIdleMs = 30000;
    // A session's last activity is written at most this often (and at least six times within
    // the idle limit).
    static constexpr int64_t kActivityNoteMs = 5000;
    static constexpr int kMaxWaitSeconds = 25;
    static constexpr int kMaxWaitingPolls = LongPolls::kCapacity;

    std::string Name() const override { return "chat"; }
    void Open(World& world) override;
    void Register(httplib::Server& server) override;
    void Reset() override;
    void Stop() override;

    void SetMaxUploadBytes(size_t bytes) { maxUploadBytes_ = bytes; }
    void SetSessionIdleMs(int64_t ms) { sessionIdleMs_ = ms; }
    // Long-polls waiting right now (tests and the benchmark watch that nothing piles up).
    int WaitingPolls() const;
    int RefusedPolls() const { return polls_.Refused(); }
    int64_t MessageCount();

    struct Session {
        std::string token;
        std::string userId;
        int64_t lastActive = 0;  // as stored
    };

    struct Failure {
        int status;
        int code;
        std::string codeName;
        std::string message;
    };

  private:
    // Session.cpp
    void Connect(const httplib::Request& req, httplib::Response& res);
    void Disconnect(const httplib::Request& req, httplib::Response& res);
    std::optional<Session> Authenticate(const httplib::Request& req, httplib::Response& res);
    // Authenticate, then refuse a session whose user is not a member of the channel named by the
    // route's first match.
    std::optional<Session> AuthenticateMember(const httplib::Request& req, httplib::Response& res);
    // Writes the session's last activity as `now` unless the stored one is recent enough.
    void NoteActivity(Session& session, int64_t now);
    void SweepIdleSessions();
    void EndSession(const std::string& token, const std::string& userId, int64_t lastActive);
    bool IsOnline(const std::string& userId);
    // Users.cpp
    void GetUsers(const httplib::Request& req, httplib::Response& res);
    void UpdateMe(const httplib::Request& req, httplib::Response& res);
    void UploadProfileImage(const httplib::Request& req, httplib::Response& res);
    nlohmann::ordered_json UserJson(const std::string& userId);
    void EnsureUser(const std::string& userId);
    // Channels.cpp
    void CreateChannel(const httplib::Request& req, httplib::Response& res);
    void GetChannel(const httplib::Request& req, httplib::Response& res);
    void DeleteChannel(const httplib::Request& req, httplib::Response& res);
    nlohmann::ordered_json ChannelJson(const std::string& url);
    bool IsMember(const std::string& url, const std::string& userId);
    bool IsOperator(const std::string& url, const std::string& userId);
    // Messages.cpp
    void SendUserMessage(const httplib::Request& req, httplib::Response& res);
    void SendFileMessage(const httplib::Request& req, httplib::Response& res);
    void UpdateMessage(const httplib::Request& req, httplib::Response& res);
    // Stores a new message with a "received" event for every other member; returns it as JSON.
    // `inTransaction` runs with the message's writes, `afterCommit` once they are committed.
    nlohmann::ordered_json StoreMessage(const std::string& url, const std::string& senderId,
                                        const std::string& kind, const nlohmann::ordered_json& doc,
                                        const std::function<void()>& inTransaction = {},
                                        const std::function<void()>& afterCommit = {});
    nlohmann::ordered_json MessageJson(int64_t id);
    // Messages matching `where` (fixed SQL of this service; values are bound), as JSON.
    std::vector<nlohmann::ordered_json> QueryMessages(const std::string& where,
                                                      const std::vector<Value>& params);
    // Records an event for each member but `except`; inside the caller's transaction.
    void RecordEvents(const std::string& url, const std::string& kind, const nlohmann::ordered_json& message,
                      const std::string& except);
    void WakePolls();
    // History.cpp
    void PreviousMessages(const httplib::Request& req, httplib::Response& res);
    void MessagesAround(const httplib::Request& req, httplib::Response& res);
    // Files.cpp
    // An upload is written under a temporary name in a fresh folder, its row is committed with
    // the message (or profile) that uses it, and only then does it get its name; a crash at any
    // step leaves a folder without a row (swept at start) or a row whose file is finished then.
    struct StoredFile {
        std::string name;  // the safe name it is stored and served under
        std::string url;   // with its access token
        std::string plainUrl;
        std::string dir;
        std::string token;
        std::string path;  // where it is served from once published
    };
    StoredFile WriteFile(const std::string& name, const std::string& content);
    void RecordFile(const StoredFile& file, const std::string& channelUrl);  // inside a transaction
    void PublishFile(const StoredFile& file);
    void DiscardFile(const StoredFile& file);
    void SweepFiles();
    void ServeFile(const httplib::Request& req, httplib::Response& res);
    // Events.cpp
    void PollEvents(const httplib::Request& req, httplib::Response& res);
    int64_t CursorOf(const std::string& userId);

    std::string BaseUrl() const;

    World* world_ = nullptr;
    Database* db_ = nullptr;
    size_t maxUploadBytes_ = kDefaultMaxUploadBytes;
    int64_t lastCreatedAt_ = 0;  // creation times only go up, so history anchors are exact

    int64_t sessionIdleMs_ = kSessionIdleMs;
    std::atomic<int64_t> lastSweepMs_{0};
    LongPolls polls_;  // by session token
};

// Answers a chat error: {"code", "codeName", "message"} with the HTTP status.
void SendChatError(httplib::Response& res, const ChatService::Failure& failure);
// Answers a refused request body (rest::ReadObject) as a chat error.
void RefuseChatBody(httplib::Response& res, int status, const std::string& message);
int64_t NowMs();

}  // namespace world
