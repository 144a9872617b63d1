// Floods and slow clients against the world's HTTP front: each is refused or held to its limit,
// and a new client's short request is still answered within a second while it runs.
#include <gtest/gtest.h>
#include <httplib.h>

#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "RawClient.h"
#include "RestTestSupport.h"
#include "world/World.h"
#include "world/chat/ChatService.h"
#include "world/push/PushService.h"

namespace {

using rest_test::Json;
using world_test::FreshRequestMs;
using world_test::RawClient;

// Drives the HTTP front with raw sockets where a request must stay partial or break a limit, and
// with httplib where a complete one will do. SetUp starts a world with default limits; a test that
// needs a shorter one calls Start again before it connects, since that replaces world_ and port_.
// Tests that hold connections keep their clients in local scope while FreshRequestMs times a new
// request. Its result is checked from both sides, so a negative value fails as well as a slow
// answer.
class ServerFloodTest : public ::testing::Test {
  protected:
    void Start(world::ServerLimits limits = {}) {
        world::WorldOptions options;
        options.admin = true;
        options.contentDir = rest_test::FixtureContent();
        options.limits = limits;
        // The new world is made first, then the assignment destroys the old one, and only then
        // does the new one start.
        world_ = world::MakeWorld(options);
        port_ = world_->Start();
    }
    void SetUp() override { Start(); }

    std::unique_ptr<world::World> world_;
    int port_ = 0;
};

// Each line in extra must bring its own CRLF; the last CRLF added here is the blank line that ends
// the head.
std::string Head(const std::string& path, const std::string& extra = "") {
    return "GET " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\n" + extra + "\r\n";
}

TEST_F(ServerFloodTest, HeadsBeyondTheHeaderLimitsAreRefusedWith431) {
    std::string lines100, lines101, big;
    for (int i = 0; i < 99; ++i) lines100 += "X-H" + std::to_string(i) + ": v\r\n";  // + Host
    lines101 = lines100 + "X-Last: v\r\n";
    // Eight values of 5000 bytes pass 40,000 bytes in only 9 lines with Host, so this case meets
    // the size limit and not the line count.
    for (int i = 0; i < 8; ++i) big += "X-Big" + std::to_string(i) + ": " + std::string(5000, 'a') + "\r\n";
    struct Case {
        const char* what;
        std::string head;
        int status;
    };
    for (auto& [what, head, status] : {Case{"100 header lines", Head("/ping", lines100), 200},
                                       Case{"101 header lines", Head("/ping", lines101), 431},
                                       Case{"40 KB of headers", Head("/ping", big), 431}}) {
        SCOPED_TRACE(what);
        // A new connection for each case keeps one refusal from affecting the next.
        RawClient raw(port_);
        ASSERT_TRUE(raw.Send(head));
        EXPECT_EQ(RawClient::StatusOf(raw.ReadAnswer(2000)), status);
    }
}

TEST_F(ServerFloodTest, AnEndlessHeadIsCutOffWhileOthersAreServed) {
    RawClient raw(port_);
    // No blank line follows, so the head stays open and every later line still belongs to it.
    ASSERT_TRUE(raw.Send("GET /ping HTTP/1.1\r\n"));
    // Up to 8 MB of header lines; the server stops reading after its head limit.
    std::string lines;
    for (int i = 0; i < 1000; ++i) lines += "X-Flood: " + std::to_string(i) + "\r\n";
    size_t sent = 0;
    for (int i = 0; i < 500 && raw.Send(lines); ++i) sent += lines.size();
    EXPECT_LT(sent, 8u * 1024 * 1024);
    // The 431 has to reach the client even though it never finished its request.
    EXPECT_EQ(RawClient::StatusOf(raw.ReadAll(2000)), 431);
    auto ms = FreshRequestMs(port_);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
}

TEST_F(ServerFloodTest, CompressedRequestBodiesAreRefusedUninflated) {
    httplib::Client c("127.0.0.1", port_);
    // httplib now compresses the body and names the encoding in a header. The JSON underneath is
    // well formed, so the 415 is about the encoding.
    c.set_compress(true);
    // 4 MB of zeros travel as a few KB; inflating it whole is what a bomb relies on.
    std::string body = R"({"id":1,"pad":")" + std::string(4 * 1024 * 1024, '0') + "\"}";
    auto r = c.Post("/velmor/user/get", body, "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 415);
    auto ms = FreshRequestMs(port_);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
}

TEST_F(ServerFloodTest, RangesAreHonouredOnlyOnFilesAndOnlyWhenFewAndApart) {
    // Ends as 201 ranges that each cover the whole content; honoured literally, they would send it
    // 201 times.
    std::string overlapping = "bytes=0-";
    for (int i = 0; i < 200; ++i) overlapping += ",0-";
    httplib::Client c("127.0.0.1", port_);
    auto whole = c.Get("/velmor/game/get/all");
    ASSERT_TRUE(whole);
    struct Case {
        const char* path;
        std::string range;
        int status;
        std::string body;  // empty: the whole answer without the Range header
    };
    // On the API route even a single plain range is ignored. On the file, 0-4 yields the five
    // bytes "hello" with 206, while 0-4,2-8 share bytes 2 to 4 and so get the whole file with 200.
    for (auto& [path, range, status, body] :
         {Case{"/velmor/game/get/all", overlapping, 200, ""}, Case{"/velmor/game/get/all", "bytes=0-9", 200, ""},
          Case{"/assets/hello.txt", "bytes=0-4", 206, "hello"},
          Case{"/assets/hello.txt", "bytes=0-4,2-8", 200, ""}, Case{"/assets/hello.txt", overlapping, 200, ""}}) {
        SCOPED_TRACE(std::string(path) + " " + range.substr(0, 20));
        auto plain = c.Get(path);
        auto r = c.Get(path, {{"Range", range}});
        ASSERT_TRUE(plain && r);
        EXPECT_EQ(r->status, status);
        EXPECT_EQ(r->body, body.empty() ? plain->body : body);
    }
}

TEST_F(ServerFloodTest, SlowHeadsHoldNoWorkerAndTimeOutWith408) {
    // The limit of 1.5 s normally outlasts the two rounds of 200 ms below, so the slow heads are
    // still pending while the new requests are timed.
    Start({.requestMs = 1500});
    // More slow connections than there are workers, each sending a header line now and then.
    std::vector<std::unique_ptr<RawClient>> slow;
    for (int i = 0; i < 100; ++i) {
        slow.push_back(std::make_unique<RawClient>(port_));
        ASSERT_TRUE(slow.back()->Send("GET /ping HTTP/1.1\r\nX-Slow: 1\r\n"));
    }
    for (int round = 0; round < 2; ++round) {
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        for (auto& s : slow) s->Send("X-More: 1\r\n");
        auto ms = FreshRequestMs(port_);
        EXPECT_GE(ms, 0);
        EXPECT_LT(ms, 1000);
    }
    // The front connection was opened first, so its time runs out first; 3 s of reading leaves
    // room for the 1.5 s limit.
    EXPECT_EQ(RawClient::StatusOf(slow.front()->ReadAll(3000)), 408);
}

TEST_F(ServerFloodTest, IdleConnectionsHoldNoWorkerAndAreClosedAfterTheirTime) {
    Start({.idleMs = 1500});
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int i = 0; i < 500; ++i) {
        idle.push_back(std::make_unique<RawClient>(port_));
        ASSERT_TRUE(idle.back()->connected());
    }
    // Some have been served once and are kept alive.
    for (int i = 0; i < 50; ++i) {
        // Both kinds of idle connection are covered: 50 that were answered once and 450 that never
        // sent a byte.
        ASSERT_TRUE(idle[i]->Send(Head("/ping")));
        EXPECT_EQ(RawClient::StatusOf(idle[i]->ReadAnswer(1000)), 200);
    }
    auto ms = FreshRequestMs(port_);
    EXPECT_GE(ms, 0);
    EXPECT_LT(ms, 1000);
    // The server closes them all once their idle time is up.
    for (int i = 0; i < 250 && world_->OpenConnections() > 0; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    // The wait polls at most 250 times 20 ms, 5 s in all, and stops early at zero. The clients are
    // still in scope, so it is the server that has to close them.
    EXPECT_EQ(world_->OpenConnections(), 0u);
}

TEST_F(ServerFloodTest, DeclaredBodiesOverTheLimitAreRefusedBeforeTheyAreRead) {
    RawClient raw(port_);
    // Declares 100,000,000 bytes but sends one. A server that waited for the rest could not answer
    // in time, so the 413 must come from the declared length.
    ASSERT_TRUE(raw.Send("POST /velmor/user/get HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                         "Content-Length: 100000000\r\n\r\n{"));
    EXPECT_EQ(RawClient::StatusOf(raw.ReadAll(2000)), 413);
}

TEST_F(ServerFloodTest, ABodyLeftUnreadByAnEarlyAnswerIsNotReadAsTheNextRequest) {
    // The injected failure answers this path with 500 instead of handling the request, which
    // leaves the body for the front to deal with.
    world_->InjectFault("/velmor/user/get", {world::Fault::Kind::Fail, 1});
    RawClient raw(port_);
    std::string body = R"({"id":1})";
    ASSERT_TRUE(raw.Send("POST /velmor/user/get HTTP/1.1\r\nHost: x\r\nContent-Type: application/json\r\n"
                         "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body));
    EXPECT_EQ(RawClient::StatusOf(raw.ReadAnswer(2000)), 500);
    // Sent on the same connection on purpose. If the 8 body bytes were still in the stream, the
    // next request line would begin with {"id":1}GET and not parse; the connection must also have
    // stayed open.
    ASSERT_TRUE(raw.Send(Head("/ping")));
    EXPECT_EQ(RawClient::StatusOf(raw.ReadAnswer(2000)), 200);
}

}  // namespace
