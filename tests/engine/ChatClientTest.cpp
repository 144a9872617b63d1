/*
 * Runs real chat clients against a chat service hosted by the test world, over HTTP on a local
 * port. A request is awaited for its own result, while messages and updates come separately
 * through a channel handler that appends them to a Seen record, so tests wait for those records to
 * fill before reading them. The tests cover delivery, history paging, access checks and uploads,
 * session changes, and a service restart in the middle of a conversation.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <random>

#include "engine/chat/ChatClient.h"
#include "support/EngineTest.h"
#include "support/RealTime.h"
#include "support/WorldTest.h"
#include "world/chat/ChatService.h"

namespace {

using engine::chat::ChatClient;
using engine::chat::ChatMessage;

// The fixed customType and data are compared again on the receiving side in the first test, so
// changing them here means changing those expectations too.
engine::chat::UserMessageParams Text(std::string text, std::vector<std::string> mentions = {}) {
    engine::chat::UserMessageParams p;
    p.message = std::move(text);
    p.customType = "ItemType";
    p.data = "VELMORDATA";
    p.mentionedUserIds = std::move(mentions);
    return p;
}

// The handlers added in Connected hold a reference to this record. It has to outlive its client,
// which is why tests declare it before the client: locals are destroyed in reverse order.
struct Seen {
    std::vector<ChatMessage> received;
    std::vector<ChatMessage> updated;
};

class ChatClientTest : public testing_support::WorldTest<> {
  protected:
    void TearDown() override {
        // Draining uses the harness, so it has to come before the base class takes the world down.
        testing_support::DrainHttp(harness());
        WorldTest::TearDown();
    }

    std::string ChatUrl() const { return BaseUrl() + "/chat"; }

    // Events come by long-poll, which test loops do not wait for: wait in real time.
    bool WaitForEvents(const std::function<bool()>& cond) {
        return testing_support::PumpUntil(harness(), cond);
    }

    // Connects a user and only then adds the handler that fills seen. A failed connect is recorded
    // as a test failure, but the client is still returned, because the fatal ASSERT macros cannot
    // be used in a function that returns a value.
    std::unique_ptr<ChatClient> Connected(const std::string& userId, Seen& seen) {
        auto client = std::make_unique<ChatClient>(ChatUrl());
        auto me = Await(client->Connect(userId));
        EXPECT_TRUE(me.Ok()) << (me.error ? me.error->message : "");
        client->AddChannelHandler(
            "test", {[&seen](const std::string&, const ChatMessage& m) { seen.received.push_back(m); },
                     [&seen](const std::string&, const ChatMessage& m) { seen.updated.push_back(m); }});
        return client;
    }

    std::string CoupleChannel(ChatClient& a, const std::vector<std::string>& ids) {
        // The ids go in twice, as members and as operators. Operator rights are what lets either
        // user update the other's messages.
        auto channel = Await(a.CreateGroupChannel({"Chat between: 2 and 1", ids, ids, true}));
        EXPECT_TRUE(channel.Ok());
        // On failure the url is empty, so callers carry on and fail at their next request rather
        // than dereferencing a missing value.
        return channel.Ok() ? channel.value->url : "";
    }

};

TEST_F(ChatClientTest, TwoUsersShareOneDistinctChannelAndGetEachOthersMessagesExactlyOnce) {
    Seen seenA, seenB;
    auto a = Connected("1", seenA);
    auto b = Connected("2", seenB);
    ASSERT_TRUE(a->CurrentUser());
    EXPECT_EQ(a->CurrentUser()->userId, "1");

    // The two requests differ in name and in id order, yet must yield the same url: a distinct
    // channel is identified by who is in it.
    auto fromA = Await(a->CreateGroupChannel({"Chat between: 2 and 1", {"1", "2"}, {"1", "2"}, true}));
    auto fromB = Await(b->CreateGroupChannel({"Chat between: 1 and 2", {"2", "1"}, {"2", "1"}, true}));
    ASSERT_TRUE(fromA.Ok() && fromB.Ok());
    EXPECT_EQ(fromA.value->url, fromB.value->url);
    EXPECT_EQ(fromA.value->members.size(), 2u);
    EXPECT_EQ(fromA.value->operatorIds.size(), 2u);
    std::string url = fromA.value->url;

    // Each send is awaited before the next starts. That fixes the order of the ids and timestamps
    // compared below, and the positions in B's record.
    auto text = Await(a->SendUserMessage(url, Text("hello", {"1", "2"})));
    std::string card = R"({"senderId":1,"type":"Poll","title":"DAILY POLL"})";
    auto json = Await(a->SendUserMessage(url, Text(card, {"1", "2"})));
    std::vector<uint8_t> png = {0x89, 'P', 'N', 'G', 1, 2, 3, 4};
    engine::chat::FileMessageParams file;
    file.bytes = png;
    file.name = "photo.png";
    file.type = "Image";
    file.mentionedUserIds = {"1", "2"};
    auto sentFile = Await(a->SendFileMessage(url, file));
    ASSERT_TRUE(text.Ok() && json.Ok() && sentFile.Ok());
    EXPECT_LT(text.value->messageId, json.value->messageId);
    EXPECT_LT(json.value->messageId, sentFile.value->messageId);
    EXPECT_LT(text.value->createdAt, json.value->createdAt);

    // Waiting for at least three lets the test go on as soon as they are in. The exact count is
    // checked later, after B's reply has made the round trip, so a duplicate would have had time
    // to show up.
    ASSERT_TRUE(WaitForEvents([&] { return seenB.received.size() >= 3; }));
    auto& got = seenB.received;
    EXPECT_EQ(got[0].message, "hello");
    EXPECT_EQ(got[0].customType, "ItemType");
    EXPECT_EQ(got[0].data, "VELMORDATA");
    EXPECT_EQ(got[0].mentionedUserIds, (std::vector<std::string>{"1", "2"}));
    EXPECT_EQ(got[0].sender.userId, "1");
    EXPECT_EQ(got[1].message, card);
    ASSERT_TRUE(got[2].IsFile());
    EXPECT_EQ(got[2].name, "photo.png");
    EXPECT_EQ(got[2].type, "Image");
    EXPECT_TRUE(got[2].plainUrl.ends_with("/photo.png"));
    // A received file carries two addresses: url includes an auth parameter and can be downloaded
    // as it is, while plainUrl lacks it and is answered with 401.
    EXPECT_NE(got[2].url.find("?auth="), std::string::npos);

    httplib::Client http("127.0.0.1", port());
    // Cutting off the base address leaves the path and query, which is what the HTTP client
    // expects because it already holds host and port.
    auto download = http.Get(got[2].url.substr(BaseUrl().size()));
    ASSERT_TRUE(download);
    EXPECT_EQ(download->status, 200);
    EXPECT_EQ(download->body, std::string(png.begin(), png.end()));
    auto noToken = http.Get(got[2].plainUrl.substr(BaseUrl().size()));
    EXPECT_EQ(noToken->status, 401);

    // Events reach each user in order: once A has B's reply, nothing else is on its way to A.
    ASSERT_TRUE(Await(b->SendUserMessage(url, Text("ok"))).Ok());
    ASSERT_TRUE(WaitForEvents([&] { return !seenA.received.empty(); }));
    ASSERT_EQ(seenA.received.size(), 1u);
    EXPECT_EQ(seenA.received[0].message, "ok");
    EXPECT_EQ(seenB.received.size(), 3u);

    // B, an operator, marks A's message as read: both see the update.
    auto mark = Await(b->UpdateMessage(url, text.value->messageId, {"hello", "TextMessage", "isSeen"}));
    ASSERT_TRUE(mark.Ok());
    // Both records are awaited because the update travels to each user separately, and the sender
    // of the update gets it as well.
    ASSERT_TRUE(WaitForEvents([&] { return !seenA.updated.empty() && !seenB.updated.empty(); }));
    EXPECT_EQ(seenA.updated[0].messageId, text.value->messageId);
    EXPECT_EQ(seenA.updated[0].data, "isSeen");
    EXPECT_EQ(seenA.updated[0].customType, "TextMessage");
}

TEST_F(ChatClientTest, HistoryQueriesPageBackThroughEveryMessageInOrder) {
    Seen seenA, seenB;
    auto a = Connected("1", seenA);
    auto b = Connected("2", seenB);
    auto url = CoupleChannel(*a, {"1", "2"});
    std::vector<ChatMessage> sent;
    // One hundred messages make exactly ten full pages of ten, which the page loop and the empty
    // eleventh load depend on. sent[i] holds the text m(i+1), so sent[49] is m50.
    for (int i = 1; i <= 100; ++i) {
        auto m = Await(a->SendUserMessage(url, Text("m" + std::to_string(i))));
        ASSERT_TRUE(m.Ok());
        sent.push_back(*m.value);
    }

    // Previous messages, 10 a page, oldest first within a page, each page older than the last.
    auto query = b->CreatePreviousMessageListQuery(url, 10);
    std::vector<std::string> walked;
    for (int page = 0; page < 10; ++page) {
        auto r = Await(query->Load());
        ASSERT_TRUE(r.Ok());
        ASSERT_EQ(r.value->size(), 10u);
        for (int i = 0; i < 10; ++i) {
            // Page 0 runs from 100 - 0 - 9 + 0 = m91 to m100, and page 9 from 100 - 90 - 9 + 0 =
            // m1 to m10.
            EXPECT_EQ((*r.value)[i].message, "m" + std::to_string(100 - page * 10 - 9 + i));
        }
        // Each page is oldest first, so it is added backwards to keep the whole walk running from
        // newest to oldest.
        for (auto it = r.value->rbegin(); it != r.value->rend(); ++it) walked.push_back(it->message);
    }
    EXPECT_EQ(walked.size(), 100u);
    // The last full page already reached m1, so one more load succeeds with an empty list instead
    // of failing.
    auto end = Await(query->Load());
    ASSERT_TRUE(end.Ok());
    EXPECT_TRUE(end.value->empty());
    EXPECT_FALSE(query->HasMore());

    // By timestamp: 10 before the anchor, none after, anchor excluded, newest first.
    engine::chat::MessageListParams pull{10, 0, false, true};
    auto before = Await(b->GetMessagesByTimestamp(url, sent[49].createdAt, pull));
    ASSERT_TRUE(before.Ok());
    ASSERT_EQ(before.value->size(), 10u);
    EXPECT_EQ(before.value->front().message, "m49");
    EXPECT_EQ(before.value->back().message, "m40");

    // Two before, the anchor itself and three after make six messages, this time oldest first.
    engine::chat::MessageListParams around{2, 3, true, false};
    auto both = Await(b->GetMessagesByTimestamp(url, sent[49].createdAt, around));
    ASSERT_TRUE(both.Ok());
    std::vector<std::string> texts;
    for (auto& m : *both.value) texts.push_back(m.message);
    EXPECT_EQ(texts, (std::vector<std::string>{"m48", "m49", "m50", "m51", "m52", "m53"}));

    // Pulling with the oldest message as the anchor walks the whole channel once.
    int64_t anchor = sent.back().createdAt + 1;
    int total = 0;
    while (true) {
        auto page = Await(b->GetMessagesByTimestamp(url, anchor, pull));
        ASSERT_TRUE(page.Ok());
        if (page.value->empty()) break;
        total += static_cast<int>(page.value->size());
        // Pages are newest first, so back() is the oldest: after m100 to m91 the next pull starts
        // below m91. This needs distinct timestamps; a message sharing the anchor's time would be
        // skipped and the total would fall short of 100.
        anchor = page.value->back().createdAt;
    }
    EXPECT_EQ(total, 100);
}

TEST_F(ChatClientTest, OutsidersCannotReadOrPostAndUploadsAreCheckedAndSafelyNamed) {
    Seen seenA, seenC;
    auto a = Connected("1", seenA);
    auto url = CoupleChannel(*a, {"1", "2"});
    auto c = Connected("3", seenC);

    auto read = Await(c->GetGroupChannel(url));
    ASSERT_FALSE(read.Ok());
    EXPECT_EQ(read.error->codeName, "NotAMember");
    EXPECT_FALSE(Await(c->SendUserMessage(url, Text("let me in"))).Ok());
    EXPECT_FALSE(Await(c->CreatePreviousMessageListQuery(url, 10)->Load()).Ok());
    EXPECT_FALSE(Await(c->UpdateMessage(url, 1, {"x", "", ""})).Ok());
    // Nothing has been posted by a member yet, so a count of zero proves that the refused post
    // stored nothing. The check has to stay ahead of A's upload.
    EXPECT_EQ(world().Get<world::ChatService>()->MessageCount(), 0);

    engine::chat::FileMessageParams evil;
    evil.bytes = {1, 2, 3};
    // The directory parts of an upload's name are dropped and only the last component is kept,
    // both in the stored name and in the address.
    evil.name = "../../escape.png";
    evil.type = "Image";
    auto stored = Await(a->SendFileMessage(url, evil));
    ASSERT_TRUE(stored.Ok());
    EXPECT_EQ(stored.value->name, "escape.png");
    EXPECT_TRUE(stored.value->plainUrl.ends_with("/escape.png"));
    EXPECT_FALSE(
        std::filesystem::exists(std::filesystem::path(world().FilesDir()).parent_path() / "escape.png"));
    httplib::Client http("127.0.0.1", port());
    auto back = http.Get(stored.value->url.substr(BaseUrl().size()));
    ASSERT_TRUE(back);
    // The literal works because none of the bytes is zero; a zero byte would end the string early
    // and the comparison would need an explicit length.
    EXPECT_EQ(back->body, std::string("\x01\x02\x03"));

    // The limit is changed on the running service, after the small upload has gone through. The
    // 2048 bytes below are twice the new limit.
    world().Get<world::ChatService>()->SetMaxUploadBytes(1024);
    engine::chat::FileMessageParams big;
    big.bytes.assign(2048, 7);
    big.name = "big.wav";
    big.type = "Audio";
    auto refused = Await(a->SendFileMessage(url, big));
    ASSERT_FALSE(refused.Ok());
    EXPECT_EQ(refused.error->codeName, "FileTooLarge");

    // This client never connects. The temporary lives until the end of the full expression, so it
    // is still there while the call is awaited.
    EXPECT_FALSE(Await(ChatClient(ChatUrl()).GetUsers({"1"})).Ok()) << "a call without a session";
}

TEST_F(ChatClientTest, ANewConnectSupersedesAPendingOneAndLastSeenFollowsTheSession) {
    Seen seenA, seenB;
    auto b = Connected("2", seenB);
    ChatClient a(ChatUrl());
    // Both connects are started before either is awaited; awaiting the first here would let it
    // finish and leave nothing to supersede.
    auto first = a.Connect("1");
    auto second = a.Connect("1");
    auto r1 = Await(first);
    auto r2 = Await(second);
    ASSERT_FALSE(r1.Ok());
    EXPECT_EQ(r1.error->codeName, "ConnectionCanceled");
    ASSERT_TRUE(r2.Ok());

    auto online = Await(b->GetUsers({"1"}));
    ASSERT_TRUE(online.Ok());
    ASSERT_EQ(online.value->size(), 1u);
    // Zero stands for a user who is online now. After the disconnect below the same field holds a
    // positive time.
    EXPECT_EQ((*online.value)[0].lastSeenAt, 0);
    engine::chat::UserUpdateParams info;
    info.nickname = "Ann";
    info.profileImageUrl = "http://example.invalid/a.jpg";
    ASSERT_TRUE(Await(a.UpdateCurrentUserInfo(info)).Ok());
    ASSERT_TRUE(Await(a.Disconnect()).Ok());
    // Unknown ids are left out of the answer without an error: two are asked for and one comes
    // back.
    auto offline = Await(b->GetUsers({"1", "nobody"}));
    ASSERT_EQ(offline.value->size(), 1u);
    EXPECT_GT((*offline.value)[0].lastSeenAt, 0);
    EXPECT_EQ((*offline.value)[0].nickname, "Ann");
    EXPECT_EQ((*offline.value)[0].profileUrl, "http://example.invalid/a.jpg");
}

TEST_F(ChatClientTest, EventsSentWhileTheServiceRestartedAreDeliveredAfterReconnect) {
    std::random_device rd;
    auto dir = std::filesystem::temp_directory_path() / ("velmor-chat-restart-" + std::to_string(rd()));
    std::filesystem::create_directories(dir);
    world::WorldOptions options;
    // A database file lets the channel and its members outlast the stopped world, so the same url
    // still works after the restart.
    options.db = (dir / "world.db").string();
    StartWorld(options);
    int firstPort = port();
    Seen seenA, seenB;
    auto a = Connected("1", seenA);
    auto b = Connected("2", seenB);
    auto url = CoupleChannel(*a, {"1", "2"});
    ASSERT_TRUE(Await(b->SendUserMessage(url, Text("before"))).Ok());
    ASSERT_TRUE(WaitForEvents([&] { return seenA.received.size() == 1; }));

    StopWorld();  // stops the service; A's long-poll loses its connection
    // The clients keep the address they were built with, so the new world has to listen on the old
    // port for them to reach it.
    options.port = firstPort;
    StartWorld(options);
    ASSERT_TRUE(Await(b->SendUserMessage(url, Text("meanwhile"))).Ok());
    // Neither client calls Connect again: the long-poll has to recover by itself, and the earlier
    // message must not be delivered a second time.
    ASSERT_TRUE(WaitForEvents([&] { return seenA.received.size() == 2; }));
    EXPECT_EQ(seenA.received[1].message, "meanwhile");
    // The clients go before the world they talk to, and the world stops before the folder with its
    // database is removed.
    a.reset();
    b.reset();
    StopWorld();
    std::filesystem::remove_all(dir);
}

}  // namespace
