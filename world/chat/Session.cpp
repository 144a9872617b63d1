// Connecting, the session key every later call carries, and who counts as online.
#include <algorithm>
#include <regex>

#include "world/Database.h"
#include "world/Tokens.h"
#include "world/chat/ChatErrors.h"
#include "world/chat/ChatService.h"
#include "world/rest/JsonBody.h"

namespace world {

namespace {
bool ValidUserId(const std::string& id) {
    static const std::regex pattern("[A-Za-z0-9_.\\-]{1,80}");
    return std::regex_match(id, pattern);
}
}  // namespace

// Connect takes the user id the caller gives: like the hosted service with no access tokens
// configured, it proves nothing about who is connecting. What it does guarantee is that each
// later call acts as the user of its session, and only on channels that user belongs to.
void ChatService::Connect(const httplib::Request& req, httplib::Response& res) {
    auto parsed = rest::ReadObject(req, res, RefuseChatBody);
    if (!parsed) return;
    auto& body = *parsed;
    if (!body.contains("userId") || !body["userId"].is_string()) {
        SendChatError(res, chat_errors::InvalidParameter("expected {\"userId\": ...}"));
        return;
    }
    std::string userId = body["userId"].get<std::string>();
    if (!ValidUserId(userId)) {
        SendChatError(res, chat_errors::InvalidParameter("invalid user id"));
        return;
    }
    SweepIdleSessions();
    std::string token = RandomHex(24);
    {
        Database::Transaction tx(*db_);
        EnsureUser(userId);
        db_->Execute("INSERT INTO chat_sessions (token, user_id, last_active) VALUES (?, ?, ?)",
                     {token, userId, NowMs()});
        tx.Commit();
    }
    nlohmann::ordered_json out = {
        {"sessionKey", token}, {"cursor", CursorOf(userId)}, {"user", UserJson(userId)}};
    SendJson(res, out.dump());
}

void ChatService::Disconnect(const httplib::Request& req, httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return;
    {
        Database::Transaction tx(*db_);
        db_->Execute("DELETE FROM chat_sessions WHERE token = ?", {session->token});
        if (!db_->QueryOne("SELECT 1 FROM chat_sessions WHERE user_id = ?", {session->userId})) {
            db_->Execute("UPDATE chat_users SET last_seen_at = ? WHERE id = ?", {NowMs(), session->userId});
        }
        tx.Commit();
    }
    polls_.EndSession(session->token);  // a long-poll of this session still waiting ends now
    SendJson(res, R"({"ok":true})");
}

std::optional<ChatService::Session> ChatService::Authenticate(const httplib::Request& req,
                                                              httplib::Response& res) {
    std::string token = req.get_header_value("Session-Key");
    if (token.empty()) {
        SendChatError(res, chat_errors::Unauthorized("a session key is required; connect first"));
        return std::nullopt;
    }
    // Quiet sessions are ended by whoever calls next (at most once a second), and a session idle
    // past the limit is refused on its own next call rather than refreshed by it.
    int64_t now = NowMs();
    if (int64_t last = lastSweepMs_; now - last >= 1000 && lastSweepMs_.compare_exchange_strong(last, now))
        SweepIdleSessions();
    auto row = db_->QueryOne("SELECT user_id, last_active FROM chat_sessions WHERE token = ?", {token});
    if (row && row->Int(1) < now - sessionIdleMs_ && !polls_.IsWaiting(token)) {
        EndSession(token, row->Text(0), row->Int(1));
        row.reset();
    }
    if (!row) {
        SendChatError(res, chat_errors::Unauthorized("the session has ended; connect again"));
        return std::nullopt;
    }
    Session session{token, row->Text(0), row->Int(1)};
    NoteActivity(session, now);
    return session;
}

std::optional<ChatService::Session> ChatService::AuthenticateMember(const httplib::Request& req,
                                                                    httplib::Response& res) {
    auto session = Authenticate(req, res);
    if (!session) return std::nullopt;
    if (!IsMember(req.matches[1], session->userId)) {
        SendChatError(res, chat_errors::NotMember("not a member of this channel"));
        return std::nullopt;
    }
    return session;
}

// Activity is written at most every few seconds (a durable write per call or poll would cost
// more than it tells), and often enough for the idle limit to be read from it: the time written
// is never older than a sixth of that limit.
void ChatService::NoteActivity(Session& session, int64_t now) {
    int64_t every = std::min(kActivityNoteMs, sessionIdleMs_ / 6);
    if (now - session.lastActive < every) return;
    db_->Execute("UPDATE chat_sessions SET last_active = ? WHERE token = ? AND last_active < ?",
                 {now, session.token, now});
    session.lastActive = now;
}

// Ends sessions that have gone quiet (a phone that left without disconnecting): the user's last
// seen time becomes the session's last activity.
void ChatService::SweepIdleSessions() {
    int64_t limit = NowMs() - sessionIdleMs_;
    auto rows =
        db_->Query("SELECT token, user_id, last_active FROM chat_sessions WHERE last_active < ?", {limit});
    if (rows.empty()) return;
    std::vector<Row> idle;
    for (auto& r : rows) {
        if (!polls_.IsWaiting(r.Text(0))) idle.push_back(r);
    }
    for (auto& r : idle) EndSession(r.Text(0), r.Text(1), r.Int(2));
}

// The user's last seen time becomes the session's last activity.
void ChatService::EndSession(const std::string& token, const std::string& userId, int64_t lastActive) {
    Database::Transaction tx(*db_);
    db_->Execute("DELETE FROM chat_sessions WHERE token = ?", {token});
    db_->Execute("UPDATE chat_users SET last_seen_at = MAX(last_seen_at, ?) WHERE id = ?", {lastActive, userId});
    tx.Commit();
}

bool ChatService::IsOnline(const std::string& userId) {
    return db_->QueryOne("SELECT 1 FROM chat_sessions WHERE user_id = ?", {userId}).has_value();
}

}  // namespace world
