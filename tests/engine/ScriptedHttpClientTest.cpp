/*
 * Tests the scripted HTTP client, which answers requests from prepared results, and then the
 * percent encoding of text. The fixture installs a fresh client as the default, so code that asks
 * HttpClient::Default(), such as Ping, gets scripted answers too. Answers arrive as frames are
 * stepped, so a test must run the clock before it reads a result.
 */
#include "engine/net/ScriptedHttpClient.h"

#include "engine/net/Ping.h"
#include "engine/settings/Settings.h"

#include "support/EngineTest.h"

using namespace engine;
using namespace engine::net;

namespace {

class ScriptedHttpClientTest : public testing_support::EngineTest {
  protected:
    void SetUp() override {
        // The base class goes first here and last in TearDown, so the client is swapped only while
        // the engine environment is up. SetDefault hands back the old client, which TearDown
        // restores so that later tests don't inherit this script.
        EngineTest::SetUp();
        http = std::make_shared<ScriptedHttpClient>();
        previous = HttpClient::SetDefault(http);
    }
    void TearDown() override {
        HttpClient::SetDefault(previous);
        EngineTest::TearDown();
    }
    std::shared_ptr<ScriptedHttpClient> http;
    std::shared_ptr<HttpClient> previous;
};

TEST_F(ScriptedHttpClientTest, AnswersFromTheScriptAndRecordsEveryRequest) {
    // A queued answer serves one request, an Always answer each match. The script names only the
    // end of the path, which matches although the address has more before it.
    http->Queue(HttpMethod::Get, "/users/u1", HttpResult::Answer(200, R"({"id":"u1"})"));
    http->Always(HttpMethod::Post, "/events", HttpResult::Answer(500, "down"));
    auto a = HttpClient::Default()->Get("http://w/velmor/users/u1");
    auto b = HttpClient::Default()->Get("http://w/velmor/users/u1");  // the queued answer is used up
    auto c = HttpClient::Default()->Post("http://w/events", ToBytes("{}"), "application/json");
    ASSERT_TRUE(RunUntil([&] { return a.IsDone() && b.IsDone() && c.IsDone(); }));
    EXPECT_EQ(a.Result().text, R"({"id":"u1"})");
    EXPECT_TRUE(b.Result().IsNetworkFailure());
    EXPECT_NE(b.Result().error.find("no scripted answer"), std::string::npos);
    EXPECT_TRUE(c.Result().IsHttpError());
    EXPECT_EQ(c.Result().text, "down");
    // The request without an answer is recorded as well, hence 3 in all and 2 to the users path.
    ASSERT_EQ(http->Requests().size(), 3u);
    EXPECT_EQ(http->Requests()[2].contentType, "application/json");
    EXPECT_EQ(http->RequestsTo("/users/").size(), 2u);
}

TEST_F(ScriptedHttpClientTest, DelayedAnswersArriveOnTheFrameClockUnlessCancelled) {
    http->Always(HttpMethod::Get, "/slow", ScriptedAnswer(HttpResult::Answer(200, "late"), 2000));
    CancellationSource cancel;
    auto kept = http->Get("http://w/slow");
    auto dropped = http->Get("http://w/slow", {}, 0, ResponseKind::Text, cancel.Token());
    // The answers are due at 2 seconds. At 1.9 neither has arrived, so cancelling still takes
    // effect on one, and the last 0.1 seconds bring the other.
    RunFor(1.9);
    EXPECT_FALSE(kept.IsDone());
    cancel.Cancel();
    ASSERT_TRUE(RunUntil([&] { return dropped.IsDone(); }, 0.05));
    EXPECT_TRUE(dropped.Result().IsCancelled());
    RunFor(0.1);
    ASSERT_TRUE(kept.IsDone());
    EXPECT_EQ(kept.Result().text, "late");
}

TEST_F(ScriptedHttpClientTest, PingAsksThePingAddressOfTheSettings) {
    Settings::SetWorldBaseUrl("http://127.0.0.1:4100");
    auto answer = HttpResult::Answer(200, "");
    answer.elapsedMs = 12;
    http->Queue(HttpMethod::Get, "/ping", answer);
    auto up = Await(Ping::Send());
    // The base address is shared state, so it is reset before the checks: a failing ASSERT returns
    // early and would skip a reset placed below it.
    Settings::ResetToDefaults();
    EXPECT_TRUE(up.completed);
    EXPECT_EQ(up.roundTripMs, 12);
    ASSERT_EQ(http->Requests().size(), 1u);
    EXPECT_EQ(http->Requests()[0].url, "http://127.0.0.1:4100/ping");
}

}  // namespace

namespace {

TEST(PercentEncode, KeepsOnlyUnreservedCharactersAndFormsWriteSpacesAsPlus) {
    struct Case {
        const char* text;
        bool spaceAsPlus;
        const char* expected;
    };
    // Encoding works byte by byte, so the two UTF-8 bytes of an accented letter become two
    // escapes. In form mode a space becomes a plus, and a real plus must become %2B to stay
    // distinguishable.
    for (auto c : {Case{"Ab9-._~", false, "Ab9-._~"}, Case{"a/b?c d", false, "a%2Fb%3Fc%20d"},
                   Case{"a b&c=d+e", true, "a+b%26c%3Dd%2Be"}, Case{"\xC3\xA9", false, "%C3%A9"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PercentEncode(c.text, c.spaceAsPlus), c.expected);
    }
}

}  // namespace
