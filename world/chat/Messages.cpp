// User and file messages, their updates, and the events they cause.
#include <charconv>
#include <sstream>

#include "world/Database.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"
#include "world/rest/JsonBody.h"

namespace world {

namespace {

// Counted in bytes and applied to each string separately, not to the body as a whole.
constexpr size_t kMaxTextBytes = 64 * 1024;

// QueryMessages reads these columns by position, so a change of order must be made there too. The
// LEFT JOIN keeps messages whose sender has no user row. The text ends in WHERE, so callers must
// append a condition.
const char* kMessageSelect =
    "SELECT m.id, m.channel_url, m.kind, m.sender_id, m.created_at, m.updated_at, m.doc, u.nickname, "
    "u.profile_url "
    "FROM chat_messages m LEFT JOIN chat_users u ON u.id = m.sender_id WHERE ";

// Reads the optional string fields of a message body; false when one has the wrong type or size.
bool ReadStrings(const nlohmann::ordered_json& body, std::initializer_list<const char*> keys,
                 nlohmann::ordered_json& doc, std::string& error) {
    // A key that is absent or null leaves doc as it was: a new message keeps its defaults, an
    // update keeps the stored value. Fields are written one by one, so after a false return doc
    // may be half changed and callers drop it.
    for (const char* key : keys) {
        if (!body.contains(key) || body[key].is_null()) continue;
        if (!body[key].is_string()) {
            error = std::string(key) + " must be a string";
            return false;
        }
        auto v = body[key].get<std::string>();
        if (v.size() > kMaxTextBytes) {
            error = std::string(key) + " is too long";
            return false;
        }
        doc[key] = v;
    }
    return true;
}

// Lenient where ReadStrings is strict: anything but a list gives an empty one, entries that are
// not strings are skipped, and strings after the first 100 are dropped without an error.
// Duplicates stay.
nlohmann::ordered_json Mentions(const nlohmann::ordered_json& list) {
    nlohmann::ordered_json out = nlohmann::ordered_json::array();
    if (!list.is_array()) return out;
    for (auto& v : list) {
        if (v.is_string() && out.size() < 100) out.push_back(v.get<std::string>());
    }
    return out;
}

// A missing part and an empty one look alike here, so a caller with a default of its own, as for
// mentionType, has to ask has_file first.
std::string FormField(const httplib::Request& req, const char* key) {
    return req.has_file(key) ? req.get_file_value(key).content : std::string();
}

}  // namespace

std::vector<nlohmann::ordered_json> ChatService::QueryMessages(const std::string& where,
                                                               const std::vector<Value>& params) {
    std::vector<nlohmann::ordered_json> out;
    for (auto& r : db_->Query(std::string(kMessageSelect) + where, params)) {
        // With exceptions turned off, a document that does not parse comes back as a discarded
        // value; the message is then returned with its column fields only, and the rest of the
        // page is unaffected.
        auto doc = nlohmann::ordered_json::parse(r.Text(6), nullptr, false);
        nlohmann::ordered_json m = {
            {"messageId", r.Int(0)},
            {"type", r.Text(2)},
            {"channelUrl", r.Text(1)},
            {"sender", {{"userId", r.Text(3)}, {"nickname", r.Text(7)}, {"profileUrl", r.Text(8)}}},
            {"createdAt", r.Int(4)},
            {"updatedAt", r.Int(5)}};
        if (doc.is_object()) {
            // The stored fields are laid over the top level, so a key named like a column field
            // would replace it. That is why a file's own type is not stored as "type".
            for (auto& [k, v] : doc.items()) m[k] = v;
        }
        out.push_back(std::move(m));
    }
    return out;
}

// Gives JSON null for an unknown id. Called inside a transaction, it also sees that transaction's
// uncommitted writes.
nlohmann::ordered_json ChatService::MessageJson(int64_t id) {
    auto list = QueryMessages("m.id = ?", {id});
    return list.empty() ? nlohmann::ordered_json(nullptr) : list.front();
}

nlohmann::ordered_json ChatService::StoreMessage(const std::string& url, const std::string& senderId,
                                                 const std::string& kind, const nlohmann::ordered_json& doc,
                                                 const std::function<void()>& inTransaction,
                                                 const std::function<void()>& afterCommit) {
    nlohmann::ordered_json message;
    {
        // The message and its events are written together: a poll sees both or neither.
        Database::Transaction tx(*db_);
        // Runs before the insert, so if it throws, neither the message nor its events are
        // committed.
        if (inTransaction) inTransaction();
        // Creation times strictly increase, so a timestamp names exactly one message.
        int64_t now = std::max(NowMs(), lastCreatedAt_ + 1);
        db_->Execute(
            "INSERT INTO chat_messages (channel_url, kind, sender_id, created_at, updated_at, doc) VALUES "
            "(?, ?, ?, ?, ?, ?)",
            {url, kind, senderId, now, int64_t(0), doc.dump()});
        // Read back instead of built by hand, so the reply, the events and the history queries
        // share one shape. LastInsertId must be taken before RecordEvents, whose own inserts would
        // change it.
        message = MessageJson(db_->LastInsertId());
        RecordEvents(url, "received", message, senderId);
        tx.Commit();
        // Moved on only after the commit, so a failed attempt uses up no time value. With 1000
        // stored here and the clock set back to 990, the next message gets 1001; another in the
        // same moment gets 1002.
        lastCreatedAt_ = now;
    }
    // Comes before the wake-up so that a file has its final name by the time waiting members hear
    // of it.
    if (afterCommit) afterCommit();
    WakePolls();
    return message;
}

void ChatService::RecordEvents(const std::string& url, const std::string& kind,
                               const nlohmann::ordered_json& message, const std::string& except) {
    // The event holds a copy of the message as it is now; a later edit adds an event and leaves
    // this one alone. Each member gets a row of their own because polls select by user id.
    std::string payload = message.dump();
    for (auto& m : db_->Query("SELECT user_id FROM chat_members WHERE channel_url = ?", {url})) {
        if (m.Text(0) == except) continue;
        db_->Execute("INSERT INTO chat_events (user_id, kind, channel_url, payload) VALUES (?, ?, ?, ?)",
                     {m.Text(0), kind, url, payload});
    }
}

// Call it after the commit: a woken poll runs its query again, and if the new rows were not yet
// visible it would find nothing and go on waiting.
void ChatService::WakePolls() { polls_.Notify(); }

void ChatService::SendUserMessage(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    // On a bad body ReadObject has already answered through RefuseChatBody, so an empty result
    // just returns.
    auto parsed = rest::ReadObject(req, res, RefuseChatBody);
    if (!parsed) return;
    auto& body = *parsed;
    // Checked separately because ReadStrings accepts a missing or null key, which would store a
    // message with empty text.
    if (!body.contains("message") || !body["message"].is_string()) {
        SendChatError(res, chat_errors::InvalidParameter("expected {\"message\": ...}"));
        return;
    }
    // The defaults go in first and ReadStrings overwrites those that were sent, so every stored
    // user message has the same fields.
    nlohmann::ordered_json doc = {
        {"message", ""}, {"customType", ""}, {"data", ""}, {"mentionType", "users"}};
    std::string error;
    if (!ReadStrings(body, {"message", "customType", "data", "mentionType"}, doc, error)) {
        SendChatError(res, chat_errors::InvalidParameter(error));
        return;
    }
    doc["mentionedUserIds"] = Mentions(body.contains("mentionedUserIds") ? body["mentionedUserIds"] : nlohmann::ordered_json::array());
    auto message = StoreMessage(url, session->userId, "user", doc);
    SendJson(res, message.dump());
}

void ChatService::SendFileMessage(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    if (!req.has_file("file")) {
        SendChatError(res, chat_errors::InvalidParameter("a \"file\" part is required"));
        return;
    }
    auto file = req.get_file_value("file");
    if (file.content.size() > maxUploadBytes_) {
        SendChatError(res, chat_errors::FileTooLarge("the file is larger than " +
                                                     std::to_string(maxUploadBytes_) + " bytes"));
        return;
    }
    // The explicit "name" field wins over the file name that came with the upload; WriteFile
    // reduces either one to its stored form.
    std::string name = FormField(req, "name");
    if (name.empty()) name = file.filename;
    // Every field is checked before anything is stored: a text that is not UTF-8 could not be
    // answered later.
    for (const char* key : {"name", "type", "customType", "data", "mentionType", "mentionedUserIds"}) {
        if (!rest::IsUtf8(FormField(req, key))) {
            SendChatError(res, chat_errors::InvalidParameter(std::string(key) + " is not UTF-8 text"));
            return;
        }
    }
    // Wraps the form fields as JSON so that they pass the same size check as a JSON body. A
    // missing part becomes an empty string here, except mentionType, which falls back to "users".
    nlohmann::ordered_json fields = {
        {"type", FormField(req, "type")},
        {"customType", FormField(req, "customType")},
        {"data", FormField(req, "data")},
        {"mentionType", req.has_file("mentionType") ? FormField(req, "mentionType") : "users"}};
    nlohmann::ordered_json doc;
    std::string error;
    // The name is checked on its own as it is not among the fields. If only the name is too long,
    // error is still empty, which selects the message below.
    if (!ReadStrings(fields, {"type", "customType", "data", "mentionType"}, doc, error) ||
        name.size() > 1024) {
        SendChatError(res, chat_errors::InvalidParameter(error.empty() ? "name is too long" : error));
        return;
    }
    nlohmann::ordered_json mentions = nlohmann::ordered_json::array();
    // The form carries the ids as one comma-separated text: "a,,b" gives a and b. Spaces are not
    // trimmed, and Mentions applies the limit of 100 later.
    std::stringstream in(FormField(req, "mentionedUserIds"));
    for (std::string id; std::getline(in, id, ',');) {
        if (!id.empty()) mentions.push_back(id);
    }
    // "type" names the message kind in every message; the file's own type travels as "fileType".
    doc["fileType"] = doc.value("type", "");
    doc.erase("type");
    // Written after the last check and before the transaction opens, so a refused request leaves
    // no folder and a large write does not hold the transaction open.
    auto stored = WriteFile(name, file.content);
    // The stored name is reported, not the one sent, so it agrees with the last part of the URL.
    doc["name"] = stored.name;
    doc["size"] = static_cast<int64_t>(file.content.size());
    doc["url"] = stored.url;
    doc["plainUrl"] = stored.plainUrl;
    doc["mentionedUserIds"] = Mentions(mentions);
    nlohmann::ordered_json message;
    try {
        message = StoreMessage(
            url, session->userId, "file", doc, [&] { RecordFile(stored, url); }, [&] { PublishFile(stored); });
    } catch (...) {
        DiscardFile(stored);
        throw;
    }
    SendJson(res, message.dump());
}

// The sender or an operator of the channel may change a message's text (user messages), custom
// type and data; every member then gets an update event.
void ChatService::UpdateMessage(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    int64_t id = 0;
    const std::string idText = req.matches[2];
    // The route admits digits only, so this fails just for numbers above 9223372036854775807,
    // which cannot be a message id and are answered as not found.
    auto [end, ec] = std::from_chars(idText.data(), idText.data() + idText.size(), id);
    if (ec != std::errc() || end != idText.data() + idText.size()) {
        SendChatError(res, chat_errors::NotFound("no such message in this channel"));
        return;
    }
    auto parsed = rest::ReadObject(req, res, RefuseChatBody);
    if (!parsed) return;
    auto& body = *parsed;
    nlohmann::ordered_json message;
    {
        // Reading the document, changing it and writing it back happen in one transaction. The
        // early returns below all come before the first write, so leaving without a commit loses
        // nothing.
        Database::Transaction tx(*db_);
        // The channel is part of the condition because membership was checked only for the channel
        // in the path; an id from another channel is answered like an unknown one.
        auto row = db_->QueryOne(
            "SELECT sender_id, kind, doc FROM chat_messages WHERE id = ? AND channel_url = ?", {id, url});
        if (!row) {
            SendChatError(res, chat_errors::NotFound("no such message in this channel"));
            return;
        }
        if (row->Text(0) != session->userId && !IsOperator(url, session->userId)) {
            SendChatError(res, chat_errors::NotAllowed("only the sender or an operator changes a message"));
            return;
        }
        auto doc = nlohmann::ordered_json::parse(row->Text(2), nullptr, false);
        if (!doc.is_object()) doc = nlohmann::ordered_json::object();
        std::string error;
        bool isUser = row->Text(1) == "user";
        if (!isUser && body.contains("message")) {
            SendChatError(res, chat_errors::InvalidParameter("a file message has no text"));
            return;
        }
        // Only the keys that were sent change: a stored message "hi" with data "x", updated with
        // message "hey", keeps its data. Mentions are not in the list and stay as first sent.
        if (!ReadStrings(body, {"message", "customType", "data"}, doc, error)) {
            SendChatError(res, chat_errors::InvalidParameter(error));
            return;
        }
        // created_at is left alone, so an edit does not move the message in the history;
        // updated_at was stored as 0 when the message was new.
        db_->Execute("UPDATE chat_messages SET doc = ?, updated_at = ? WHERE id = ?",
                     {doc.dump(), NowMs(), id});
        message = MessageJson(id);
        // Unlike a new message, an update is also recorded for whoever made it, so their other
        // sessions learn of it.
        RecordEvents(url, "updated", message, "");
        tx.Commit();
    }
    WakePolls();
    SendJson(res, message.dump());
}

}  // namespace world
