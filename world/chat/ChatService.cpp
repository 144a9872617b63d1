/*
 * Brings the chat service up and down and holds what its handlers share: the table schema, the
 * route table, the error writer and the membership checks. Open stores the World and Database
 * pointers that the other methods use, so it has to run before any request, Reset or count.
 * Register maps each path to a handler, and the handlers report refusals through SendChatError.
 * Reset empties tables and files while the service stays open, and Stop ends the long-polls.
 */
#include "world/chat/ChatService.h"

#include <chrono>
#include <filesystem>

#include "world/Database.h"
#include "world/World.h"
#include "world/chat/ChatErrors.h"

namespace world {

// Wall-clock time, which can step backwards when the system clock is set; StoreMessage therefore
// compares it with the last creation time instead of using it directly.
int64_t NowMs() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void SendChatError(httplib::Response& res, const ChatService::Failure& failure) {
    res.status = failure.status;
    nlohmann::ordered_json body = {
        {"code", failure.code}, {"codeName", failure.codeName}, {"message", failure.message}};
    // The replace handler swaps invalid UTF-8 bytes for U+FFFD. With the default handler dump()
    // would throw on a message that quotes bad input, and the client would not get this error.
    res.set_content(body.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace),
                    "application/json");
}

void RefuseChatBody(httplib::Response& res, int status, const std::string& message) {
    // Only 413 keeps its status; any other one passed in is answered as a 400 InvalidParameter.
    SendChatError(res, status == 413 ? chat_errors::TooLarge(message) : chat_errors::InvalidParameter(message));
}

namespace {

// Runs on each start, so every statement must tolerate existing tables. AUTOINCREMENT keeps SQLite
// from reusing a number after rows are deleted, which matters for chat_events: a client holding
// cursor 50 would never be shown a new event numbered 40. distinct_key is UNIQUE yet may be NULL
// in many rows.
const char* kSchema = R"(
CREATE TABLE IF NOT EXISTS chat_users (
  id TEXT PRIMARY KEY, nickname TEXT NOT NULL DEFAULT '', profile_url TEXT NOT NULL DEFAULT '',
  last_seen_at INTEGER NOT NULL DEFAULT 0);
CREATE TABLE IF NOT EXISTS chat_sessions (
  token TEXT PRIMARY KEY, user_id TEXT NOT NULL, last_active INTEGER NOT NULL);
CREATE INDEX IF NOT EXISTS chat_sessions_user ON chat_sessions(user_id);
CREATE TABLE IF NOT EXISTS chat_channels (
  url TEXT PRIMARY KEY, name TEXT NOT NULL, distinct_key TEXT UNIQUE, created_at INTEGER NOT NULL,
  created_by TEXT NOT NULL);
CREATE TABLE IF NOT EXISTS chat_members (
  channel_url TEXT NOT NULL, user_id TEXT NOT NULL, is_operator INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY (channel_url, user_id));
CREATE INDEX IF NOT EXISTS chat_members_user ON chat_members(user_id);
CREATE TABLE IF NOT EXISTS chat_messages (
  id INTEGER PRIMARY KEY AUTOINCREMENT, channel_url TEXT NOT NULL, kind TEXT NOT NULL,
  sender_id TEXT NOT NULL, created_at INTEGER NOT NULL, updated_at INTEGER NOT NULL, doc TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS chat_messages_channel ON chat_messages(channel_url, created_at);
CREATE INDEX IF NOT EXISTS chat_messages_channel_id ON chat_messages(channel_url, id);
CREATE TABLE IF NOT EXISTS chat_files (
  dir TEXT NOT NULL, name TEXT NOT NULL, token TEXT NOT NULL, channel_url TEXT NOT NULL,
  path TEXT NOT NULL, PRIMARY KEY (dir, name));
CREATE TABLE IF NOT EXISTS chat_events (
  seq INTEGER PRIMARY KEY AUTOINCREMENT, user_id TEXT NOT NULL, kind TEXT NOT NULL,
  channel_url TEXT NOT NULL, payload TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS chat_events_user ON chat_events(user_id, seq);
)";

}  // namespace

void ChatService::Open(World& world) {
    world_ = &world;
    db_ = &world.db();
    db_->ExecScript(kSchema);
    // These patterns repeat the two upload paths and the file path from Register; a route changed
    // there has to be changed here too.
    world.AllowLargeBodies(R"(/chat/v1/channels/[A-Za-z0-9_]+/files)");
    world.AllowLargeBodies("/chat/v1/users/me/profile_image");
    world.AllowRanges("/chat/v1/files/");
    // Needs both pointers and the chat_files table, so it comes after the schema script.
    SweepFiles();
    // MAX over an empty table still returns a row, holding NULL, hence the second test. Seeding
    // from the stored maximum keeps new messages later than old ones even if the clock moved back
    // between runs.
    if (auto row = db_->QueryOne("SELECT MAX(created_at) FROM chat_messages"); row && !row->IsNull(0)) {
        lastCreatedAt_ = row->Int(0);
    }
    polls_.Start();
}

std::string ChatService::BaseUrl() const { return world_->BaseUrl(); }

void ChatService::Register(httplib::Server& server) {
    using R = const httplib::Request&;
    using S = httplib::Response&;
    server.Post("/chat/v1/connect", [this](R q, S s) { Connect(q, s); });
    server.Delete("/chat/v1/sessions/current", [this](R q, S s) { Disconnect(q, s); });
    server.Get("/chat/v1/users", [this](R q, S s) { GetUsers(q, s); });
    server.Put("/chat/v1/users/me", [this](R q, S s) { UpdateMe(q, s); });
    server.Post("/chat/v1/users/me/profile_image", [this](R q, S s) { UploadProfileImage(q, s); });
    server.Post("/chat/v1/channels", [this](R q, S s) { CreateChannel(q, s); });
    // The capture groups become req.matches[1] and [2] in the handlers. The pattern has to match
    // the whole path and the class excludes '/', so this route does not swallow /messages or
    // /files below a channel.
    server.Get(R"(/chat/v1/channels/([A-Za-z0-9_]+))", [this](R q, S s) { GetChannel(q, s); });
    server.Delete(R"(/chat/v1/channels/([A-Za-z0-9_]+))", [this](R q, S s) { DeleteChannel(q, s); });
    server.Post(R"(/chat/v1/channels/([A-Za-z0-9_]+)/messages)", [this](R q, S s) { SendUserMessage(q, s); });
    server.Post(R"(/chat/v1/channels/([A-Za-z0-9_]+)/files)", [this](R q, S s) { SendFileMessage(q, s); });
    server.Put(R"(/chat/v1/channels/([A-Za-z0-9_]+)/messages/([0-9]+))",
               [this](R q, S s) { UpdateMessage(q, s); });
    server.Get(R"(/chat/v1/channels/([A-Za-z0-9_]+)/messages)", [this](R q, S s) { PreviousMessages(q, s); });
    server.Get(R"(/chat/v1/channels/([A-Za-z0-9_]+)/messages/around)",
               [this](R q, S s) { MessagesAround(q, s); });
    server.Get("/chat/v1/events", [this](R q, S s) { PollEvents(q, s); });
    server.Get(R"(/chat/v1/files/([0-9a-f]+)/([^/]+))", [this](R q, S s) { ServeFile(q, s); });
}

// Rows go first, in one transaction, and the files follow; a folder that cannot be removed is
// ignored here and swept as an orphan by the next Open. lastCreatedAt_ is kept, so creation times
// go on rising. The notify lets waiting polls look at the emptied tables.
void ChatService::Reset() {
    {
        Database::Transaction tx(*db_);
        for (const char* table : {"chat_users", "chat_sessions", "chat_channels", "chat_members",
                                  "chat_messages", "chat_files", "chat_events"}) {
            db_->Execute(std::string("DELETE FROM ") + table);
        }
        tx.Commit();
    }
    std::error_code ec;
    std::filesystem::remove_all(std::filesystem::path(world_->FilesDir()) / "chat", ec);
    polls_.Notify();
}

void ChatService::Stop() { polls_.Stop(); }

int ChatService::WaitingPolls() const { return polls_.Waiting(); }

int64_t ChatService::MessageCount() {
    auto row = db_->QueryOne("SELECT COUNT(*) FROM chat_messages");
    return row ? row->Int(0) : 0;
}

bool ChatService::IsMember(const std::string& url, const std::string& userId) {
    return db_->QueryOne("SELECT 1 FROM chat_members WHERE channel_url = ? AND user_id = ?", {url, userId})
        .has_value();
}

// The operator flag sits on the membership row, so an operator is a member by construction and
// removing the row ends both.
bool ChatService::IsOperator(const std::string& url, const std::string& userId) {
    return db_
        ->QueryOne("SELECT 1 FROM chat_members WHERE channel_url = ? AND user_id = ? AND is_operator = 1",
                   {url, userId})
        .has_value();
}

}  // namespace world
