// Sending, updating and reading back messages.
#include <fstream>
#include <iterator>

#include "engine/chat/ChatClient.h"
#include "engine/chat/ChatCore.h"
#include "engine/net/HttpClient.h"
#include "engine/net/ServiceCall.h"

namespace engine::chat {

namespace {

using net::HttpMethod;
using net::HttpRequest;
using net::PercentEncode;

// {"7", "42"} becomes "7,42", and an empty list an empty string. This serves the form upload,
// whose fields are text; SendUserMessage sends the ids as a JSON array.
std::string Join(const std::vector<std::string>& ids) {
    std::string out;
    for (auto& id : ids) out += (out.empty() ? "" : ",") + id;
    return out;
}

// Shared end of sending and updating: the request arrives fully built, so SendUserMessage and
// UpdateMessage can prepare it as plain functions and leave the awaiting and parsing here.
Task<ChatResult<ChatMessage>> MessageCall(std::shared_ptr<ChatCore> core, HttpRequest call) {
    auto r = co_await core->Call(std::move(call));
    if (!r.Ok()) co_return ChatResult<ChatMessage>::Failure(*r.error);
    co_return ChatResult<ChatMessage>::Success(ParseMessage(*r.value));
}

Task<ChatResult<std::vector<ChatMessage>>> ListCall(std::shared_ptr<ChatCore> core, HttpRequest call) {
    auto r = co_await core->Call(std::move(call));
    if (!r.Ok()) co_return ChatResult<std::vector<ChatMessage>>::Failure(*r.error);
    co_return ChatResult<std::vector<ChatMessage>>::Success(ParseMessages(*r.value));
}

HttpRequest FileCall(const std::string& url, std::string content, const std::string& name,
                     const FileMessageParams& p) {
    HttpRequest call = net::ServiceCall(HttpMethod::Post, "/v1/channels/" + PercentEncode(url) + "/files");
    call.timeoutSeconds = 120;
    net::HttpForm form;
    form.parts.push_back(net::FormPart::File("file", name, std::move(content), "application/octet-stream"));
    form.parts.push_back(net::FormPart::Text("name", name));
    form.parts.push_back(net::FormPart::Text("type", p.type));
    form.parts.push_back(net::FormPart::Text("customType", p.customType));
    form.parts.push_back(net::FormPart::Text("data", p.data));
    form.parts.push_back(net::FormPart::Text("mentionType", p.mentionType));
    form.parts.push_back(net::FormPart::Text("mentionedUserIds", Join(p.mentionedUserIds)));
    call.form = std::move(form);
    return call;
}

// Takes its arguments by value, as a coroutine may still run after its caller's variables are
// gone. The path is read when no bytes are given, and a file that cannot be opened ends the task
// before a request is made.
Task<ChatResult<ChatMessage>> SendFileTask(std::shared_ptr<ChatCore> core, std::string url,
                                           FileMessageParams p) {
    std::string content(p.bytes.begin(), p.bytes.end());
    if (p.bytes.empty() && !p.filePath.empty()) {
        std::ifstream in(p.filePath, std::ios::binary);
        if (!in) {
            co_return ChatResult<ChatMessage>::Failure(
                MakeError(ErrorCode::FileReadFailed, "FileReadFailed", "cannot read " + p.filePath));
        }
        content.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // An explicit name wins. Otherwise "/tmp/cat.png" gives "cat.png", and a path without a slash
    // is kept whole, since npos + 1 is 0.
    std::string name = p.name.empty() ? p.filePath.substr(p.filePath.find_last_of('/') + 1) : p.name;
    auto sent = co_await MessageCall(core, FileCall(url, std::move(content), name, p));
    co_return sent;
}

}  // namespace

Task<ChatResult<ChatMessage>> ChatClient::SendUserMessage(std::string channelUrl, UserMessageParams params) {
    std::string body = nlohmann::json{{"message", params.message},
                                      {"customType", params.customType},
                                      {"data", params.data},
                                      {"mentionType", params.mentionType},
                                      {"mentionedUserIds", params.mentionedUserIds}}
                           .dump();
    return MessageCall(core_,
                       net::ServiceJsonCall(HttpMethod::Post,
                                            "/v1/channels/" + PercentEncode(channelUrl) + "/messages", body));
}

Task<ChatResult<ChatMessage>> ChatClient::SendFileMessage(std::string channelUrl, FileMessageParams params) {
    return SendFileTask(core_, std::move(channelUrl), std::move(params));
}

Task<ChatResult<ChatMessage>> ChatClient::UpdateMessage(std::string channelUrl, int64_t messageId,
                                                        MessageUpdateParams params) {
    // Fields that are not set stay out of the body, so a text changed to "" is sent while an
    // untouched one is not mentioned; with none set the body is {}.
    nlohmann::json body = nlohmann::json::object();
    if (params.message) body["message"] = *params.message;
    if (params.customType) body["customType"] = *params.customType;
    if (params.data) body["data"] = *params.data;
    return MessageCall(core_, net::ServiceJsonCall(HttpMethod::Put,
                                                   "/v1/channels/" + PercentEncode(channelUrl) +
                                                       "/messages/" + std::to_string(messageId),
                                                   body.dump()));
}

Task<ChatResult<std::vector<ChatMessage>>> ChatClient::GetMessagesByTimestamp(std::string channelUrl,
                                                                              int64_t timestamp,
                                                                              MessageListParams params) {
    HttpRequest call = net::ServiceCall(HttpMethod::Get, "");
    call.url =
        "/v1/channels/" + PercentEncode(channelUrl) + "/messages/around?ts=" + std::to_string(timestamp) +
        "&prev=" + std::to_string(params.prevResultSize) + "&next=" + std::to_string(params.nextResultSize) +
        "&inclusive=" + (params.isInclusive ? "true" : "false") +
        "&reverse=" + (params.reverse ? "true" : "false") + "&type=" + FilterName(params.messageType);
    return ListCall(core_, std::move(call));
}

std::shared_ptr<PreviousMessageListQuery> ChatClient::CreatePreviousMessageListQuery(std::string channelUrl,
                                                                                     int limit, bool reverse,
                                                                                     MessageTypeFilter type) {
    // The query takes the shared core as a weak pointer, so holding a query does not keep the core
    // alive after the client is gone.
    return std::make_shared<PreviousMessageListQuery>(core_, std::move(channelUrl), limit, reverse, type);
}

// State sits in its own shared object because a running Load() holds it too and can finish after
// the query is destroyed.
PreviousMessageListQuery::PreviousMessageListQuery(std::weak_ptr<ChatCore> core, std::string channelUrl,
                                                   int limit, bool reverse, MessageTypeFilter type)
    : state_(std::make_shared<State>()) {
    state_->core = std::move(core);
    state_->channelUrl = std::move(channelUrl);
    state_->limit = limit;
    state_->reverse = reverse;
    state_->type = type;
}

Task<ChatResult<std::vector<ChatMessage>>> PreviousMessageListQuery::Load() { return LoadTask(state_); }

Task<ChatResult<std::vector<ChatMessage>>> PreviousMessageListQuery::LoadTask(std::shared_ptr<State> state) {
    using R = ChatResult<std::vector<ChatMessage>>;
    // Locked once for the whole load: a core that is alive here stays alive until the page is in.
    auto core = state->core.lock();
    if (!core)
        co_return R::Failure(MakeError(ErrorCode::NotConnected, "NotConnected", "the chat client is gone"));
    if (!state->hasMore) co_return R::Success({});
    HttpRequest call = net::ServiceCall(HttpMethod::Get, "");
    call.url = "/v1/channels/" + PercentEncode(state->channelUrl) +
               "/messages?limit=" + std::to_string(state->limit) +
               "&reverse=" + (state->reverse ? "true" : "false") + "&type=" + FilterName(state->type);
    // The first page has no before_id and so starts at the newest message. If it brings ids 9, 8
    // and 7, oldestId becomes 7 and the next call asks with before_id=7. Await one load before
    // starting the next, or both ask for the same page.
    if (state->oldestId) call.url += "&before_id=" + std::to_string(*state->oldestId);
    state->loading = true;
    auto page = co_await ListCall(core, std::move(call));
    // Cleared before the error check, so a failure does not leave the query marked as loading.
    // oldestId and hasMore keep their values then, and the next Load() asks for the same page
    // again.
    state->loading = false;
    if (!page.Ok()) co_return page;
    // Looks for the smallest id rather than taking one end of the page, since reverse decides at
    // which end the oldest message lies.
    for (auto& m : *page.value) {
        if (!state->oldestId || m.messageId < *state->oldestId) state->oldestId = m.messageId;
    }
    // With limit 20, a page of 12 ends the query, while a full page of 20 leaves it open; if
    // nothing older exists, the next page is empty and closes it.
    if (static_cast<int>(page.value->size()) < state->limit) state->hasMore = false;
    co_return page;
}

}  // namespace engine::chat
