// Chat users: the user list by ids and updates of the current user's nickname and profile image.
#include <sstream>

#include "world/Database.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"
#include "world/rest/JsonBody.h"

namespace world {

// Creates the row on a user's first connect and ignores the insert when the id exists, so a
// returning user keeps the stored nickname, image and last seen time.
void ChatService::EnsureUser(const std::string& userId) {
    db_->Execute("INSERT OR IGNORE INTO chat_users (id) VALUES (?)", {userId});
}

nlohmann::ordered_json ChatService::UserJson(const std::string& userId) {
    auto row = db_->QueryOne("SELECT id, nickname, profile_url, last_seen_at FROM chat_users WHERE id = ?",
                             {userId});
    // An id without a row gives JSON null, which GetUsers relies on to leave unknown ids out of
    // its list.
    if (!row) return nullptr;
    bool online = IsOnline(userId);
    // While the user has a session, lastSeenAt is 0; the stored time is reported once no session
    // is left.
    return {{"userId", row->Text(0)},
            {"nickname", row->Text(1)},
            {"profileUrl", row->Text(2)},
            {"isOnline", online},
            {"lastSeenAt", online ? 0 : row->Int(3)}};
}

void ChatService::GetUsers(const httplib::Request& req, httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return;
    // Authenticate sweeps at most once a second; this sweep is unconditional, so the online flags
    // read below do not count sessions that have just passed the idle limit.
    SweepIdleSessions();
    std::vector<std::string> ids;
    std::stringstream in(req.get_param_value("ids"));
    for (std::string id; std::getline(in, id, ',');) {
        // Empty pieces are dropped before the limit is checked: "a,,b" gives two ids. Repeated ids
        // are kept and count towards the 100.
        if (!id.empty()) ids.push_back(id);
    }
    if (ids.size() > 100) {
        SendChatError(res, chat_errors::InvalidParameter("at most 100 user ids"));
        return;
    }
    nlohmann::ordered_json users = nlohmann::ordered_json::array();
    for (auto& id : ids) {
        auto u = UserJson(id);
        if (!u.is_null()) users.push_back(std::move(u));
    }
    SendJson(res, nlohmann::ordered_json{{"users", users}}.dump());
}

void ChatService::UpdateMe(const httplib::Request& req, httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return;
    auto parsed = rest::ReadObject(req, res, RefuseChatBody);
    if (!parsed) return;
    auto& body = *parsed;
    // Both types are checked before anything is written, and body.value below would throw on a
    // value that is not a string.
    for (const char* key : {"nickname", "profileUrl"}) {
        if (body.contains(key) && !body[key].is_string()) {
            SendChatError(res, chat_errors::InvalidParameter(std::string(key) + " must be a string"));
            return;
        }
    }
    std::string nickname = body.value("nickname", "");
    std::string profileUrl = body.value("profileUrl", "");
    // The sizes are in bytes, so a nickname in a non-Latin script reaches 80 with fewer
    // characters.
    if (nickname.size() > 80 || profileUrl.size() > 2048) {
        SendChatError(res, chat_errors::InvalidParameter("nickname or profile URL too long"));
        return;
    }
    // An absent key and an empty string both read as "" above, so contains decides: absent leaves
    // the column alone, while "" clears it.
    if (body.contains("nickname")) {
        db_->Execute("UPDATE chat_users SET nickname = ? WHERE id = ?", {nickname, session->userId});
    }
    if (body.contains("profileUrl")) {
        db_->Execute("UPDATE chat_users SET profile_url = ? WHERE id = ?", {profileUrl, session->userId});
    }
    SendJson(res, UserJson(session->userId).dump());
}

void ChatService::UploadProfileImage(const httplib::Request& req, httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return;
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
    std::optional<std::string> nickname;
    if (req.has_file("nickname")) {
        nickname = req.get_file_value("nickname").content;
        // The nickname comes from a form part, not from parsed JSON, and the dump of the reply
        // would throw on bytes that are not UTF-8.
        if (!rest::IsUtf8(*nickname)) {
            SendChatError(res, chat_errors::InvalidParameter("nickname is not UTF-8 text"));
            return;
        }
        // A nickname that is too long is dropped and the image still goes through, whereas
        // UpdateMe refuses the request.
        if (nickname->size() > 80) nickname.reset();
    }
    // The file is written before the database refers to it. If recording it or updating the user
    // throws, the catch below discards it; publishing waits until the commit has succeeded.
    auto stored = WriteFile(file.filename.empty() ? "profile.jpg" : file.filename, file.content);
    try {
        Database::Transaction tx(*db_);
        RecordFile(stored, "");
        db_->Execute("UPDATE chat_users SET profile_url = ? WHERE id = ?", {stored.url, session->userId});
        if (nickname) db_->Execute("UPDATE chat_users SET nickname = ? WHERE id = ?", {*nickname, session->userId});
        tx.Commit();
    } catch (...) {
        DiscardFile(stored);
        throw;
    }
    PublishFile(stored);
    SendJson(res, UserJson(session->userId).dump());
}

}  // namespace world
