// The push queue and chat uploads when something fails half-way, and chat sessions left idle.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <thread>

#include "RestTestSupport.h"
#include "world/Database.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"

namespace {

using rest_test::Json;

class ChatPushFaultsTest : public rest_test::WorldTest {
  protected:
    world::PushService& push() { return *world().Get<world::PushService>(); }
    std::string Device() { return api().Post("/push/api/v1/players", {{"app_id", push().AppId()}}).body.value("id", ""); }
    // Members of extra replace those of the same name in the basic body. Only the answer's body is
    // returned, so callers look for an id to see whether the notification was accepted.
    Json Notify(const std::string& device, const Json& extra = Json::object()) {
        Json body = {{"app_id", push().AppId()}, {"template_id", "t"}, {"include_player_ids", {device}}};
        body.update(extra);
        return api().Post("/push/api/v1/notifications", body).body;
    }
    std::string Connect(const std::string& user) {
        return api().Post("/chat/v1/connect", {{"userId", user}}).body.value("sessionKey", "");
    }
    int64_t Count(const char* sql) { return world().db().QueryOne(sql)->Int(0); }
    // Asks the running world for its folder, so a test that stops the world must take the path
    // beforehand.
    std::filesystem::path ChatFiles() { return std::filesystem::path(world().FilesDir()) / "chat"; }
};

TEST_F(ChatPushFaultsTest, ANotificationWithOnlyATemplateIdIsDeliveredAndLaterOnesStillGoOut) {
    std::string device = Device();
    // No texts and no template known here: delivered with empty texts rather than stored and stuck.
    auto first = Notify(device);
    ASSERT_TRUE(first.contains("id")) << first.dump();
    auto second = Notify(device, {{"headings", {{"en", "Own"}}}, {"contents", {{"en", "text"}}}});
    // Read straight after the calls, with no waiting: both deliveries must be done by now.
    EXPECT_EQ(push().NotificationStatus(first["id"]), "sent");
    EXPECT_EQ(push().NotificationStatus(second["id"]), "sent");
    // Polling from 0 asks for everything so far, and the entries come oldest first: index 0 is the
    // one without texts.
    auto polled = api().Get("/push/api/v1/players/" + device + "/notifications?since=0").body["notifications"];
    ASSERT_EQ(polled.size(), 2u);
    EXPECT_EQ(polled[0]["headings"], Json::object());
    EXPECT_EQ(polled[1]["headings"]["en"], "Own");
}

// Puts a broken row in the queue ahead of a good notification and checks that it neither blocks
// the queue nor stays scheduled.
TEST_F(ChatPushFaultsTest, ANotificationThatCannotBeDeliveredIsMarkedFailedAndTheOthersGoOut) {
    std::string device = Device();
    // As an older world may have stored it: not a document delivery can be built from.
    world().db().Execute(
        "INSERT INTO push_notifications (id, doc, send_after, status, created_at) VALUES ('bad', 'not json', 0, "
        "'scheduled', 0)");
    auto good = Notify(device, {{"contents", {{"en", "still here"}}}});
    ASSERT_TRUE(good.contains("id")) << good.dump();
    EXPECT_EQ(push().NotificationStatus(good["id"]), "sent");
    EXPECT_EQ(push().NotificationStatus("bad"), "failed");
    EXPECT_EQ(push().Deliveries(good["id"]).size(), 1u);
}

TEST_F(ChatPushFaultsTest, AFailedFileMessageLeavesNeitherFileNorRow) {
    std::string key = Connect("a");
    auto channel = api().client().Post("/chat/v1/channels", {{"Session-Key", key}}, R"({"userIds":["b"]})",
                                       "application/json");
    std::string url = Json::parse(channel->body)["channelUrl"];
    // Only inserts into chat_messages fail. ABORT undoes just the failing statement, so a row
    // written to chat_files before it, and the file on disk, are left for the service to take
    // back.
    world().db().ExecScript(
        "CREATE TRIGGER refuse_messages BEFORE INSERT ON chat_messages BEGIN SELECT RAISE(ABORT, 'full'); END;");
    auto r = api().client().Post("/chat/v1/channels/" + url + "/files", {{"Session-Key", key}},
                                 httplib::MultipartFormDataItems{{"file", "bytes", "a.png", "image/png"}});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 500);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM chat_files"), 0);
    std::error_code ec;
    EXPECT_TRUE(!std::filesystem::exists(ChatFiles(), ec) || std::filesystem::is_empty(ChatFiles(), ec));
}

TEST_F(ChatPushFaultsTest, AnUploadCutOffByACrashIsFinishedOrSweptAtStart) {
    // The process id keeps runs at the same time apart. The folder is emptied first in case an
    // earlier process with that id left one behind.
    auto dir = std::filesystem::temp_directory_path() / ("velmor-upload-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    auto options = Options();
    // A database in a file outlives the world, so the second start finds the rows of the first.
    options.db = (dir / "world.db").string();
    Restart(options);
    std::string key = Connect("a");
    auto channel = api().client().Post("/chat/v1/channels", {{"Session-Key", key}}, R"({"userIds":["b"]})",
                                       "application/json");
    std::string url = Json::parse(channel->body)["channelUrl"];
    auto sent = api().client().Post("/chat/v1/channels/" + url + "/files", {{"Session-Key", key}},
                                    httplib::MultipartFormDataItems{{"file", "kept", "a.png", "image/png"}});
    ASSERT_EQ(sent->status, 200);
    // Taken while the world still runs, for use after it has stopped.
    auto files = ChatFiles();
    StopWorld();
    // A crash after the row was committed and before the file got its name, and one before the
    // row was written at all.
    std::filesystem::path committed;
    // One upload was made, so there is one folder, holding the file under its own name.
    for (auto& e : std::filesystem::directory_iterator(files)) committed = e.path() / "a.png";
    // Back to the state before the final rename: the database knows the file, but the disk has
    // only the partial one.
    std::filesystem::rename(committed, committed.parent_path() / ".partial");
    // A folder the database knows nothing about, which the next start must remove rather than
    // finish.
    std::filesystem::create_directories(files / "0123456789ab");
    std::ofstream(files / "0123456789ab" / ".partial") << "orphan";

    Restart(options);
    EXPECT_TRUE(std::filesystem::exists(committed));
    EXPECT_FALSE(std::filesystem::exists(committed.parent_path() / ".partial"));
    EXPECT_FALSE(std::filesystem::exists(files / "0123456789ab"));
    auto url2 = Json::parse(sent->body)["url"].get<std::string>();
    // Keeps only the path from /chat/ on, so the request goes to the restarted world whatever
    // address the stored link names.
    auto served = api().Get(url2.substr(url2.find("/chat/")));
    EXPECT_EQ(served.raw, "kept");
    // The world has its database in this folder, so it stops before the folder is removed.
    StopWorld();
    std::filesystem::remove_all(dir);
}

TEST_F(ChatPushFaultsTest, ASessionIdlePastItsLimitIsRefusedOnItsNextCall) {
    world().Get<world::ChatService>()->SetSessionIdleMs(300);
    std::string quiet = Connect("quiet");
    std::string busy = Connect("busy");
    // Someone else's call sweeps now; the quiet session's own call comes before the next sweep.
    ASSERT_EQ(api().client().Get("/chat/v1/users?ids=busy", {{"Session-Key", busy}})->status, 200);
    // Half as long again as the limit of 300 ms, so both sessions are past it.
    std::this_thread::sleep_for(std::chrono::milliseconds(450));
    auto own = api().client().Get("/chat/v1/users?ids=quiet", {{"Session-Key", quiet}});
    ASSERT_TRUE(own);
    EXPECT_EQ(own->status, 401);
    // The busy session has been idle just as long, so a new key is needed to look at the quiet
    // user.
    busy = Connect("busy");
    auto seen = api().client().Get("/chat/v1/users?ids=quiet", {{"Session-Key", busy}});
    ASSERT_TRUE(seen);
    auto user = Json::parse(seen->body)["users"][0];
    // The refusal must also end the user's presence: offline, with a time last seen.
    EXPECT_EQ(user["isOnline"], false);
    EXPECT_GT(user["lastSeenAt"].get<int64_t>(), 0);
}

TEST_F(ChatPushFaultsTest, PollsNoteASessionsActivityEveryFewSecondsAndKeepItLive) {
    // With wait=0 the poll answers at once instead of staying open for events.
    auto poll = [&](const std::string& key) {
        return api().client().Get("/chat/v1/events?wait=0", {{"Session-Key", key}})->status;
    };
    // The row is used unchecked, so the session must still be in the table.
    auto stored = [&](const std::string& key) {
        return world().db().QueryOne("SELECT last_active FROM chat_sessions WHERE token = ?", {key})->Int(0);
    };
    // Polls in quick succession write nothing: the time stored at connecting still holds.
    std::string key = Connect("poller");
    int64_t connected = stored(key);
    for (int i = 0; i < 5; ++i) ASSERT_EQ(poll(key), 200);
    EXPECT_EQ(stored(key), connected);
    // With a short idle limit, polls keep the session live past it and the stored time follows.
    world().Get<world::ChatService>()->SetSessionIdleMs(600);
    // A new session, so the stored time to compare with is read again as well.
    key = Connect("poller");
    connected = stored(key);
    // Twelve pauses of 100 ms make at least 1200 ms, twice the limit, while the gap between two
    // polls stays well below it.
    for (int i = 0; i < 12; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ASSERT_EQ(poll(key), 200) << "poll " << i;
    }
    // More than the limit after connecting: one early update is not enough, the stored time has to
    // keep moving.
    EXPECT_GT(stored(key), connected + 600);
}

}  // namespace
