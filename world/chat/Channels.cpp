// Group channels: distinct channels (the same members always get the same channel), members,
// operators and deletion.
#include <algorithm>
#include <filesystem>
#include <set>

#include "world/Database.h"
#include "world/Tokens.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"
#include "world/rest/JsonBody.h"

namespace world {

namespace {

// A missing key or a value that is not a list gives an empty list, and entries that are not
// strings are dropped: ["a", 5, "b"] gives "a" and "b".
std::vector<std::string> StringList(const nlohmann::ordered_json& body, const char* key) {
    std::vector<std::string> out;
    if (!body.contains(key) || !body[key].is_array()) return out;
    for (auto& v : body[key]) {
        if (v.is_string()) out.push_back(v.get<std::string>());
    }
    return out;
}

}  // namespace

// Gives JSON null for an unknown url. Whether a channel is distinct is not stored as a flag but
// read from its key being present.
nlohmann::ordered_json ChatService::ChannelJson(const std::string& url) {
    auto row =
        db_->QueryOne("SELECT url, name, distinct_key, created_at FROM chat_channels WHERE url = ?", {url});
    if (!row) return nullptr;
    nlohmann::ordered_json members = nlohmann::ordered_json::array();
    nlohmann::ordered_json operators = nlohmann::ordered_json::array();
    for (auto& m : db_->Query(
             "SELECT user_id, is_operator FROM chat_members WHERE channel_url = ? ORDER BY rowid", {url})) {
        members.push_back(UserJson(m.Text(0)));
        if (m.Int(1)) operators.push_back(m.Text(0));
    }
    return {{"channelUrl", row->Text(0)}, {"name", row->Text(1)}, {"isDistinct", !row->IsNull(2)},
            {"createdAt", row->Int(3)},   {"members", members},   {"operatorIds", operators}};
}

// Checks the whole request before touching the tables, then finds or creates the channel. When a
// distinct channel already exists it is returned as it stands, and the name and operators in this
// request are ignored.
void ChatService::CreateChannel(const httplib::Request& req, httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return;
    auto parsed = rest::ReadObject(req, res, RefuseChatBody);
    if (!parsed) return;
    auto& body = *parsed;
    // An explicit null passes here and counts as false further down.
    if (body.contains("isDistinct") && !body["isDistinct"].is_boolean() && !body["isDistinct"].is_null()) {
        SendChatError(res, chat_errors::InvalidParameter("isDistinct must be true or false"));
        return;
    }
    for (const char* key : {"userIds", "operatorIds"}) {
        if (body.contains(key) && !body[key].is_array() && !body[key].is_null()) {
            SendChatError(res, chat_errors::InvalidParameter(std::string(key) + " must be a list"));
            return;
        }
    }
    auto userIds = StringList(body, "userIds");
    auto operatorIds = StringList(body, "operatorIds");
    // The creator is always a member.
    if (std::find(userIds.begin(), userIds.end(), session->userId) == userIds.end())
        userIds.push_back(session->userId);
    // The set drops repeated ids, so they count once towards the limit of 100, and it sorts them
    // for the key below.
    std::set<std::string> memberSet(userIds.begin(), userIds.end());
    if (memberSet.size() > 100) {
        SendChatError(res, chat_errors::InvalidParameter("at most 100 members"));
        return;
    }
    // Checked after the creator was added, so creators may name themselves as operator without
    // listing themselves as a member.
    for (auto& op : operatorIds) {
        if (!memberSet.count(op)) {
            SendChatError(res, chat_errors::InvalidParameter("operator " + op + " is not a member"));
            return;
        }
    }
    std::string name =
        body.contains("name") && body["name"].is_string() ? body["name"].get<std::string>() : "";
    bool isDistinct = body.contains("isDistinct") && body["isDistinct"].is_boolean() && body["isDistinct"].get<bool>();
    std::string distinctKey;
    // Sorted ids make the key independent of the order sent: amy asking for "bob", or bob asking
    // for "amy", both give "amy\nbob\n". The line break keeps "ab" and "c" apart from "a" and
    // "bc".
    for (auto& m : memberSet) distinctKey += m + "\n";

    std::string url;
    {
        // The lookup, the channel row and its member rows share one transaction, so a channel is
        // not committed without its members.
        Database::Transaction tx(*db_);
        if (isDistinct) {
            if (auto row =
                    db_->QueryOne("SELECT url FROM chat_channels WHERE distinct_key = ?", {distinctKey})) {
                url = row->Text(0);
            }
        }
        if (url.empty()) {
            url = "group_" + RandomHex(16);
            // A null key never equals anything in SQL, so the lookup above cannot return an
            // ordinary channel with the same members.
            Value key = isDistinct ? Value(distinctKey) : Value(nullptr);
            db_->Execute(
                "INSERT INTO chat_channels (url, name, distinct_key, created_at, created_by) VALUES (?, ?, "
                "?, ?, ?)",
                {url, name, key, NowMs(), session->userId});
            std::set<std::string> ops(operatorIds.begin(), operatorIds.end());
            // Walks the list rather than the sorted set, so members are inserted in the order
            // sent, with an unlisted creator last; ChannelJson lists them by rowid.
            for (auto& m : userIds) {
                EnsureUser(m);
                db_->Execute(
                    "INSERT OR IGNORE INTO chat_members (channel_url, user_id, is_operator) VALUES (?, ?, ?)",
                    {url, m, int64_t(ops.count(m) ? 1 : 0)});
            }
        }
        tx.Commit();
    }
    SendJson(res, ChannelJson(url).dump());
}

void ChatService::GetChannel(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    SendJson(res, ChannelJson(url).dump());
}

// Needs a member who is also an operator. The rows go first, in one transaction, and the files on
// disk follow once it is committed.
void ChatService::DeleteChannel(const httplib::Request& req, httplib::Response& res) {
    auto session = AuthenticateMember(req, res);
    if (!session) return;
    std::string url = req.matches[1];
    if (!IsOperator(url, session->userId)) {
        SendChatError(res, chat_errors::NotAllowed("only an operator deletes a channel"));
        return;
    }
    std::vector<std::string> paths;
    {
        Database::Transaction tx(*db_);
        // The paths have to be read before the next statement deletes the rows that hold them.
        for (auto& r : db_->Query("SELECT path FROM chat_files WHERE channel_url = ?", {url}))
            paths.push_back(r.Text(0));
        db_->Execute("DELETE FROM chat_files WHERE channel_url = ?", {url});
        db_->Execute("DELETE FROM chat_messages WHERE channel_url = ?", {url});
        db_->Execute("DELETE FROM chat_members WHERE channel_url = ?", {url});
        db_->Execute("DELETE FROM chat_channels WHERE url = ?", {url});
        tx.Commit();
    }
    // Done after the commit, so a failed transaction leaves the files where they are.
    for (auto& p : paths) {
        std::error_code ec;
        // Removes the folder around the file, not just the file: "files/ab12/photo.png" takes
        // "files/ab12" with it, so each upload needs a folder of its own. An error lands in ec and
        // does not fail the request, as the channel is already gone.
        std::filesystem::remove_all(std::filesystem::path(p).parent_path(), ec);
    }
    SendJson(res, R"({"ok":true})");
}

}  // namespace world
