#pragma once
// The records of the chat client: users, group channels, user and file messages, the parameters
// of each call and the error every call may answer with.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine::chat {

struct ChatError {
    int code = 0;
    std::string codeName;
    std::string message;
};

inline ChatError MakeError(int code, std::string codeName, std::string message) {
    return ChatError{code, std::move(codeName), std::move(message)};
}

// Codes the client itself answers with (the service's own codes are below 800000).
namespace ErrorCode {
constexpr int NotConnected = 800101;
constexpr int ConnectionCanceled = 800102;  // a newer connect superseded this one
constexpr int NetworkError = 800120;
constexpr int MalformedResponse = 800130;
constexpr int FileReadFailed = 800200;
}  // namespace ErrorCode

// A value or the error that kept it from coming.
template <class T>
struct ChatResult {
    std::optional<T> value;
    std::optional<ChatError> error;
    bool Ok() const { return value.has_value(); }
    static ChatResult Success(T v) { return ChatResult{std::move(v), std::nullopt}; }
    static ChatResult Failure(ChatError e) { return ChatResult{std::nullopt, std::move(e)}; }
};
using ChatStatus = ChatResult<bool>;

struct ChatUser {
    std::string userId;
    std::string nickname;
    std::string profileUrl;
    bool isOnline = false;
    int64_t lastSeenAt = 0;  // 0 while connected; the time it left (ms since 1970 UTC) after
};

struct GroupChannel {
    std::string url;
    std::string name;
    bool isDistinct = false;
    int64_t createdAt = 0;
    std::vector<ChatUser> members;
    std::vector<std::string> operatorIds;
};

struct ChatMessage {
    enum class Kind { User, File };
    Kind kind = Kind::User;
    int64_t messageId = 0;
    std::string channelUrl;
    ChatUser sender;
    int64_t createdAt = 0;  // ms since 1970 UTC
    int64_t updatedAt = 0;
    std::string message;  // user messages
    std::string customType;
    std::string data;
    std::string mentionType;
    std::vector<std::string> mentionedUserIds;
    // File messages: the stored name, the type as sent, the size, the URL with its access token
    // and the plain URL, which ends with the file's name.
    std::string name;
    std::string type;
    int64_t size = 0;
    std::string url;
    std::string plainUrl;

    bool IsFile() const { return kind == Kind::File; }
};

struct GroupChannelParams {
    std::string name;
    std::vector<std::string> userIds;
    std::vector<std::string> operatorIds;
    bool isDistinct = false;
};

struct UserMessageParams {
    std::string message;
    std::string customType;
    std::string data;
    std::string mentionType = "users";
    std::vector<std::string> mentionedUserIds;
};

struct FileMessageParams {
    std::vector<uint8_t> bytes;  // the file; when empty, read from filePath
    std::string filePath;
    std::string name;  // empty: the last part of filePath
    std::string type;
    std::string customType;
    std::string data;
    std::string mentionType = "users";
    std::vector<std::string> mentionedUserIds;
};

struct MessageUpdateParams {
    std::optional<std::string> message;
    std::optional<std::string> customType;
    std::optional<std::string> data;
};

// Nickname and profile image of the current user: an image as bytes (or a file path), or a URL.
struct UserUpdateParams {
    std::optional<std::string> nickname;
    std::optional<std::string> profileImageUrl;
    std::optional<std::vector<uint8_t>> profileImageBytes;
    std::string profileImagePath;
    std::string profileImageName = "profile.jpg";
};

enum class MessageTypeFilter { All, User, File };

// By-timestamp query: up to prevResultSize messages before the time and nextResultSize after it;
// isInclusive adds the message created exactly then. Oldest first, newest first with reverse.
struct MessageListParams {
    int prevResultSize = 20;
    int nextResultSize = 0;
    bool isInclusive = false;
    bool reverse = false;
    MessageTypeFilter messageType = MessageTypeFilter::All;
};

// Channel events, delivered on the UI thread.
struct ChannelHandler {
    std::function<void(const std::string& channelUrl, const ChatMessage& message)> onMessageReceived;
    std::function<void(const std::string& channelUrl, const ChatMessage& message)> onMessageUpdated;
};

}  // namespace engine::chat
