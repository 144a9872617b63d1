// The Facebook sign-in stand-in: a login gives a token, and the profile is read only with it.
#include <httplib.h>

#include <nlohmann/json.hpp>

#include "support/WorldTest.h"
#include "world/services/FacebookGraph.h"

namespace {

using Json = nlohmann::json;

class FacebookStandIn : public testing_support::WorldTest<> {
  protected:
    // The query comes with its leading question mark. An empty token sends no Authorization header
    // at all, which is how the case without a login is made.
    httplib::Result Me(const std::string& query, const std::string& token) {
        httplib::Client client("127.0.0.1", port());
        httplib::Headers headers;
        if (!token.empty()) headers.emplace("Authorization", "Bearer " + token);
        return client.Get("/facebook/me" + query, headers);
    }
};

}  // namespace

TEST_F(FacebookStandIn, TheProfileIsReadOnlyWithALoginsTokenAndOnlyTheAskedFields) {
    // This is the service object behind the HTTP routes, so direct calls and requests share its
    // logins and counters.
    auto* graph = world().Get<world::FacebookGraph>();
    httplib::Client client("127.0.0.1", port());
    auto login = client.Post("/facebook/login", R"({"id":"fb-1","first_name":"Bo","email":"bo@mail.nl"})",
                             "application/json");
    ASSERT_TRUE(login);
    ASSERT_EQ(login->status, 200);
    const std::string token = Json::parse(login->body)["access_token"];
    EXPECT_GE(token.size(), 32u);
    // A second login gets a token of its own, and the cases below show that the first token still
    // works after it.
    EXPECT_NE(graph->Login({"fb-2", {}, {}, {}}), token);

    struct Case {
        std::string query, token;
        int status;
        Json body;  // the answer, or its error message
    };
    for (const auto& c : std::vector<Case>{
             {"?fields=id,first_name,last_name,email", token, 200, {{"id", "fb-1"}, {"first_name", "Bo"}, {"email", "bo@mail.nl"}}},
             {"?fields=id", token, 200, {{"id", "fb-1"}}},
             {"?fields=id,birthday", token, 400, "(#100) Tried accessing nonexisting field (birthday)"},
             {"?fields=id", "", 401, "Invalid OAuth access token."},
             {"?fields=id", token + "0", 401, "Invalid OAuth access token."},
         }) {
        SCOPED_TRACE(c.query + " " + c.token);
        auto res = Me(c.query, c.token);
        ASSERT_TRUE(res);
        EXPECT_EQ(res->status, c.status);
        auto body = Json::parse(res->body);
        // Successful cases compare the whole profile, so an extra field fails too; the others
        // compare only the error message.
        EXPECT_EQ(c.status == 200 ? body : body["error"]["message"], c.body);
    }
    // Only the two answered reads count; the three refused ones do not.
    EXPECT_EQ(graph->profileReads(), 2);

    auto noId = client.Post("/facebook/login", R"({"first_name":"Bo"})", "application/json");
    ASSERT_TRUE(noId);
    EXPECT_EQ(noId->status, 400);
    graph->Reset();
    // Reset forgets the logins, so a token that worked before is now refused.
    EXPECT_EQ(Me("?fields=id", token)->status, 401);
}
