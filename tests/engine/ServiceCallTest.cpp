// Calls to the world's services: what a call carries, how its answer reads, and the pause the
// chat and push long-polls take between failed rounds.
#include <memory>

#include "engine/net/HttpClient.h"
#include "engine/net/ScriptedHttpClient.h"
#include "engine/net/ServiceCall.h"
#include "support/EngineTest.h"

using namespace engine::net;

namespace {

class ServiceCallTest : public testing_support::EngineTest {};

// The pause after each failed round, and back to none after a good one: the same for the chat's
// and the push service's long-polls.
TEST(ServiceRetry, DoublesFromATenthOfASecondUpToTwoSeconds) {
    struct Case {
        int last;
        int next;
    };
    for (auto [last, next] : {Case{0, 100}, Case{40, 100}, Case{100, 200}, Case{200, 400}, Case{400, 800},
                              Case{800, 1600}, Case{1000, 2000}, Case{1600, 2000}, Case{2000, 2000}}) {
        SCOPED_TRACE(last);
        EXPECT_EQ(NextRetryDelayMs(last), next);
    }
}

TEST_F(ServiceCallTest, ACallGoesUnderTheBaseAddressAndItsAnswerReadsAsText) {
    auto http = std::make_shared<ScriptedHttpClient>();
    http->Queue(HttpMethod::Post, "http://svc/v1/connect",
                HttpResult::Answer(200, R"({"ok":true})", ResponseKind::Bytes));
    auto call = ServiceJsonCall(HttpMethod::Post, "/v1/connect", R"({"userId":"u1"})");
    call.responseKind = ResponseKind::Bytes;
    auto answer = Await(SendToService(http, "http://svc", call));
    EXPECT_EQ(answer.status, 200);
    EXPECT_EQ(answer.text, R"({"ok":true})");
    ASSERT_EQ(http->Requests().size(), 1u);
    const auto& sent = http->Requests()[0];
    EXPECT_EQ(sent.url, "http://svc/v1/connect");
    EXPECT_EQ(sent.responseKind, ResponseKind::Text);
    EXPECT_EQ(sent.contentType, "application/json");
    EXPECT_EQ(std::string(sent.body.begin(), sent.body.end()), R"({"userId":"u1"})");
    EXPECT_EQ(sent.timeoutSeconds, kServiceTimeoutSeconds);
}

TEST_F(ServiceCallTest, ACallWithNoAnswerHasStatusZero) {
    auto http = std::make_shared<ScriptedHttpClient>();
    http->Queue(HttpMethod::Get, "/v1/users",
                HttpResult::Failure(HttpFailure::CouldNotConnect, "Could not connect to server"));
    auto answer = Await(SendToService(http, "http://svc", ServiceCall(HttpMethod::Get, "/v1/users")));
    EXPECT_TRUE(answer.IsNetworkFailure());
    EXPECT_EQ(answer.status, 0);
    EXPECT_EQ(answer.error, "Could not connect to server");
}

}  // namespace
