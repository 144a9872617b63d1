/*
 * Turns the client's calls into HTTP requests to the chat service, and the JSON replies into
 * users, channels and statuses. The request methods start coroutines that share one ChatCore, each
 * holding its own reference, so a call in flight can outlive the client. Connecting fills the
 * core's session key, user and event cursor and then starts polling; disconnecting clears the key
 * and the current user. Both raise connectGeneration, by which a connect reply that arrives after
 * a newer connect or disconnect is recognised and kept from changing this state.
 */
#include "engine/chat/ChatClient.h"

#include <fstream>
#include <iterator>

#include "engine/chat/ChatCore.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServiceCall.h"

namespace engine::chat {

namespace {

using net::HttpMethod;
using net::HttpRequest;
using net::PercentEncode;

HttpRequest JsonCall(HttpMethod method, std::string path, const nlohmann::json& body) {
    return net::ServiceJsonCall(method, std::move(path), body.dump());
}

// Built outside the coroutines: g++ 12 mishandles string literals in braced lists inside them.
HttpRequest ConnectCall(const std::string& userId) {
    return JsonCall(HttpMethod::Post, "/v1/connect", {{"userId", userId}});
}


HttpRequest CreateChannelCall(const GroupChannelParams& p) {
    return JsonCall(HttpMethod::Post, "/v1/channels",
                    {{"name", p.name},
                     {"userIds", p.userIds},
                     {"operatorIds", p.operatorIds},
                     {"isDistinct", p.isDistinct}});
}

// Fields not set are left out of the body, while one set to an empty string is sent. Starting from
// object() makes an update with no fields {} rather than null.
HttpRequest UpdateUserCall(const UserUpdateParams& params) {
    nlohmann::json body = nlohmann::json::object();
    if (params.nickname) body["nickname"] = *params.nickname;
    if (params.profileImageUrl) body["profileUrl"] = *params.profileImageUrl;
    return JsonCall(HttpMethod::Put, "/v1/users/me", body);
}

HttpRequest ProfileImageCall(std::string content, const std::string& name,
                             const std::optional<std::string>& nickname) {
    HttpRequest call = net::ServiceCall(HttpMethod::Post, "/v1/users/me/profile_image");
    net::HttpForm form;
    form.parts.push_back(net::FormPart::File("file", name, std::move(content), "application/octet-stream"));
    if (nickname) form.parts.push_back(net::FormPart::Text("nickname", *nickname));
    call.form = std::move(form);
    return call;
}

// Carries the error of a JSON reply over to the result type of the calling task; r must be a
// failure, since its error is dereferenced.
template <class T>
ChatResult<T> Fail(const ChatResult<nlohmann::json>& r) {
    return ChatResult<T>::Failure(*r.error);
}

Task<ChatResult<ChatUser>> ConnectTask(std::shared_ptr<ChatCore> core, std::string userId) {
    using R = ChatResult<ChatUser>;
    // Each connect takes its own number: if A gets 1 and B then 2, A finds 1 != 2 after its await
    // and gives way, whichever reply comes first.
    uint64_t generation = ++core->connectGeneration;
    if (core->stopping)
        co_return R::Failure(
            MakeError(ErrorCode::NotConnected, "NotConnected", "the chat client has stopped"));
    auto reply = co_await core->Send(ConnectCall(userId));
    if (generation != core->connectGeneration) {
        // The service may have opened a session for it: end that one, it would keep the user online.
        // The cancellation is reported once the service has ended it, so a caller that goes on to
        // disconnect never races the stray session.
        auto late = ReadReply(reply);
        if (late.Ok() && late.value->contains("sessionKey") && (*late.value)["sessionKey"].is_string()) {
            std::string stray = (*late.value)["sessionKey"].get<std::string>();
            auto ended = co_await core->Send(EndSessionCall(stray));
            (void)ended;
        }
        co_return R::Failure(MakeError(ErrorCode::ConnectionCanceled, "ConnectionCanceled",
                                       "a newer connect superseded this one"));
    }
    auto r = ReadReply(reply);
    if (!r.Ok()) co_return Fail<ChatUser>(r);
    auto& body = *r.value;
    // No session state has been written yet, so a reply without a usable key leaves the session
    // held before in place.
    if (!body.contains("sessionKey") || !body["sessionKey"].is_string()) {
        co_return R::Failure(
            MakeError(ErrorCode::MalformedResponse, "MalformedResponse", "connect answered no session"));
    }
    auto user = ParseUser(body.value("user", nlohmann::json::object()));
    // A session this client held before ends: it would keep the user online.
    if (!core->sessionKey.empty()) core->Send(EndSessionCall(core->sessionKey));
    // Must be compared before userId is overwritten below, as the choice of cursor depends on it.
    bool sameUser = core->userId == userId;
    core->sessionKey = body["sessionKey"].get<std::string>();
    core->userId = userId;
    // The cursor stays across reconnects of one user, unless the service numbers lower than it
    // (it lost its events), when the service's own cursor is the one to follow.
    int64_t serviceCursor = body.value("cursor", int64_t(0));
    // With 50 stored for the same user, a service cursor of 80 keeps 50 and one of 10 takes 10;
    // another user or a first connect takes the service's number. A reply without a cursor counts
    // as 0.
    if (!sameUser || !core->cursor || serviceCursor < *core->cursor) core->cursor = serviceCursor;
    core->currentUser = user;
    // Comes last, so polling starts with the new key, user and cursor in place.
    core->StartPolling();
    co_return R::Success(user);
}

Task<ChatStatus> DisconnectTask(std::shared_ptr<ChatCore> core) {
    ++core->connectGeneration;  // a connect still pending does not take over afterwards
    // The call takes the session key at once; clearing it now stops the event loop, so a poll the
    // service turns away meanwhile does not connect the user again.
    auto ending = core->Call(net::ServiceCall(HttpMethod::Delete, "/v1/sessions/current"));
    core->sessionKey.clear();
    core->currentUser.reset();
    // The session was dropped locally before this wait, so a failed call reports its error without
    // bringing the session back.
    auto r = co_await ending;
    if (!r.Ok()) co_return ChatStatus::Failure(*r.error);
    co_return ChatStatus::Success(true);
}

Task<ChatResult<std::vector<ChatUser>>> GetUsersTask(std::shared_ptr<ChatCore> core,
                                                     std::vector<std::string> ids) {
    std::string list;
    for (auto& id : ids) list += (list.empty() ? "" : ",") + id;
    auto r = co_await core->Call(net::ServiceCall(HttpMethod::Get, "/v1/users?ids=" + PercentEncode(list)));
    if (!r.Ok()) co_return Fail<std::vector<ChatUser>>(r);
    std::vector<ChatUser> users;
    for (auto& u : r.value->value("users", nlohmann::json::array())) users.push_back(ParseUser(u));
    co_return ChatResult<std::vector<ChatUser>>::Success(std::move(users));
}

bool ReadFileBytes(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    // False means the file could not be opened, and out is then untouched; an empty file succeeds
    // with empty content.
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

Task<ChatResult<ChatUser>> UpdateUserTask(std::shared_ptr<ChatCore> core, UserUpdateParams params) {
    using R = ChatResult<ChatUser>;
    HttpRequest call;
    // Bytes win over a path, and either wins over a URL, which goes out as JSON in the other
    // branch. An upload takes the nickname along, so both travel in one call.
    if (params.profileImageBytes || !params.profileImagePath.empty()) {
        std::string content;
        if (params.profileImageBytes) {
            content.assign(params.profileImageBytes->begin(), params.profileImageBytes->end());
        } else if (!ReadFileBytes(params.profileImagePath, content)) {
            co_return R::Failure(MakeError(ErrorCode::FileReadFailed, "FileReadFailed",
                                           "cannot read " + params.profileImagePath));
        }
        std::string name = params.profileImageName;
        // A path supplies the name even when the bytes supply the content. "/tmp/me.png" gives
        // "me.png"; without a slash the search gives npos, and npos + 1 wraps to 0, keeping the
        // whole path.
        if (!params.profileImagePath.empty())
            name = params.profileImagePath.substr(params.profileImagePath.find_last_of('/') + 1);
        call = ProfileImageCall(std::move(content), name, params.nickname);
    } else {
        call = UpdateUserCall(params);
    }
    auto r = co_await core->Call(std::move(call));
    if (!r.Ok()) co_return Fail<ChatUser>(r);
    auto user = ParseUser(*r.value);
    // Keeps CurrentUser() in step with the update; a failed call has returned above and leaves it
    // as it was.
    core->currentUser = user;
    co_return R::Success(user);
}

Task<ChatResult<GroupChannel>> CreateChannelTask(std::shared_ptr<ChatCore> core, GroupChannelParams params) {
    auto r = co_await core->Call(CreateChannelCall(params));
    if (!r.Ok()) co_return Fail<GroupChannel>(r);
    co_return ChatResult<GroupChannel>::Success(ParseChannel(*r.value));
}

Task<ChatResult<GroupChannel>> GetChannelTask(std::shared_ptr<ChatCore> core, std::string url) {
    auto r = co_await core->Call(net::ServiceCall(HttpMethod::Get, "/v1/channels/" + PercentEncode(url)));
    if (!r.Ok()) co_return Fail<GroupChannel>(r);
    co_return ChatResult<GroupChannel>::Success(ParseChannel(*r.value));
}

Task<ChatStatus> DeleteChannelTask(std::shared_ptr<ChatCore> core, std::string url) {
    auto r = co_await core->Call(net::ServiceCall(HttpMethod::Delete, "/v1/channels/" + PercentEncode(url)));
    if (!r.Ok()) co_return ChatStatus::Failure(*r.error);
    co_return ChatStatus::Success(true);
}

}  // namespace

ChatClient::ChatClient(std::string baseUrl, std::shared_ptr<net::HttpClient> http)
    : core_(std::make_shared<ChatCore>(std::move(baseUrl), std::move(http))) {}

// Running tasks hold the core too, so releasing core_ may not destroy it; the explicit call shuts
// it down at this point in either case.
ChatClient::~ChatClient() { core_->Shutdown(); }

Task<ChatResult<ChatUser>> ChatClient::Connect(std::string userId) {
    return ConnectTask(core_, std::move(userId));
}
// The reference is to the core's own field, which connect, update and disconnect change; copy the
// user to keep it across a co_await.
const std::optional<ChatUser>& ChatClient::CurrentUser() const { return core_->currentUser; }
Task<ChatStatus> ChatClient::Disconnect() { return DisconnectTask(core_); }
Task<ChatResult<std::vector<ChatUser>>> ChatClient::GetUsers(std::vector<std::string> userIds) {
    return GetUsersTask(core_, std::move(userIds));
}
Task<ChatResult<ChatUser>> ChatClient::UpdateCurrentUserInfo(UserUpdateParams params) {
    return UpdateUserTask(core_, std::move(params));
}
Task<ChatResult<GroupChannel>> ChatClient::CreateGroupChannel(GroupChannelParams params) {
    return CreateChannelTask(core_, std::move(params));
}
Task<ChatResult<GroupChannel>> ChatClient::GetGroupChannel(std::string channelUrl) {
    return GetChannelTask(core_, std::move(channelUrl));
}
Task<ChatStatus> ChatClient::DeleteGroupChannel(std::string channelUrl) {
    return DeleteChannelTask(core_, std::move(channelUrl));
}

void ChatClient::AddChannelHandler(std::string id, ChannelHandler handler) {
    // A second handler under the same id replaces the first.
    core_->handlers[id] = std::move(handler);
}
void ChatClient::RemoveChannelHandler(const std::string& id) { core_->handlers.erase(id); }

}  // namespace engine::chat
