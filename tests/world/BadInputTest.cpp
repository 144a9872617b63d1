// Hostile and malformed input: refused with a 4xx before anything is stored, never a crash or a
// 500, and the service goes on answering.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>

#include "RestTestSupport.h"
#include "world/Database.h"
#include "world/chat/ChatService.h"
#include "world/rest/RestService.h"
#include "world/push/PushService.h"

namespace {

using rest_test::Json;

class BadInputTest : public rest_test::WorldTest {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        // A slow answer gets up to 30 seconds before it counts as no answer at all.
        api().client().set_read_timeout(30, 0);
    }
    // Gives an empty key when the answer holds none, so a failed connect shows up in the later
    // calls rather than here.
    std::string Connect(const std::string& user) {
        return api().Post("/chat/v1/connect", {{"userId", user}}).body.value("sessionKey", "");
    }
    // The row is used unchecked, so the query must yield one, as a COUNT(*) does even on an empty
    // table.
    int64_t Count(const char* sql) { return world().db().QueryOne(sql)->Int(0); }
    // Makes one channel for a and b through the given session. The answer is used unchecked, but a
    // JSON error object without a channelUrl gives an empty text, which callers can assert on.
    std::string Channel(const std::string& key) {
        auto r = api().client().Post("/chat/v1/channels", {{"Session-Key", key}},
                                     Json{{"userIds", {"a", "b"}}, {"isDistinct", true}}.dump(), "application/json");
        return Json::parse(r->body).value("channelUrl", "");
    }
};

// Wraps the inner text in arrays: a depth of 2 gives [[1]]. It is put together as plain text, so
// no JSON writer has to walk the nesting on this side.
std::string Nested(int depth, const std::string& inner = "1") {
    return std::string(depth, '[') + inner + std::string(depth, ']');
}

// Sends the same six bodies to one route of each of three services, so that a limit kept by one
// service but not by another is noticed.
TEST_F(BadInputTest, BodiesAreHeldToOneSizeAndDepthInEveryService) {
    std::string key = Connect("a");
    auto* push = world().Get<world::PushService>();
    // Each body is {"<member>": <value>} padded to the size wanted; every route answers a refused
    // body in its own error shape.
    struct Route {
        const char* path;
        std::string prefix;
        // The member an error answer of this route must have.
        const char* shapeKey;
    };
    // Each prefix stops right before the value of pad, so a case adds only a value and the closing
    // brace.
    const Route routes[] = {
        {"/velmor/user/get", R"({"id":1,"pad":)", "error"},
        {"/chat/v1/connect", R"({"userId":"a","pad":)", "codeName"},
        {"/push/api/v1/notifications", R"({"app_id":")" + push->AppId() + R"(","pad":)", "errors"},
    };
    constexpr size_t kLimit = 1024 * 1024;
    for (const auto& route : routes) {
        // The head includes the opening quote, and 2 stands for the closing quote and brace. For
        // the first route the head is 15 characters, so a total of 1048576 takes 1048559 fillers:
        // 15 + 1048559 + 2. The total must be at least the head plus 2, or the unsigned
        // subtraction wraps round.
        auto padded = [&](size_t total) {
            std::string head = route.prefix + "\"";
            return head + std::string(total - head.size() - 2, 'x') + "\"}";
        };
        struct Case {
            const char* what;
            std::string body;
            bool refused;
            int status;
        };
        // The enclosing object is a level too: 31 arrays make 32 levels and 32 arrays make 33. The
        // NUL case starts with a complete object, so a reader that stopped at the NUL would accept
        // it. The status of 0 in the accepted cases is not read.
        for (auto& [what, body, refused, status] :
             {Case{"1 MB exactly", padded(kLimit), false, 0}, Case{"1 MB and a byte", padded(kLimit + 1), true, 413},
              Case{"32 levels", route.prefix + Nested(31) + "}", false, 0},
              Case{"33 levels", route.prefix + Nested(32) + "}", true, 400},
              Case{"100,000 levels", route.prefix + Nested(100000) + "}", true, 400},
              Case{"JSON, a NUL and garbage", route.prefix + "1}" + std::string(1, '\0') + "garbage", true, 400}}) {
            SCOPED_TRACE(std::string(route.path) + ": " + what);
            auto r = api().client().Post(route.path, {{"Session-Key", key}}, body, "application/json");
            ASSERT_TRUE(r) << "no answer";
            // Parsing without exceptions turns an answer that is not JSON into a value that is no
            // object, which fails the shape check below instead of ending the test.
            auto answer = Json::parse(r->body, nullptr, false);
            if (refused) {
                EXPECT_EQ(r->status, status);
                EXPECT_TRUE(answer.is_object() && answer.contains(route.shapeKey)) << r->body;
            } else {
                // Being within the limits does not mean success: the route may still refuse the
                // body for other reasons, so only the size and depth refusals are ruled out.
                EXPECT_NE(r->status, 413);
                EXPECT_FALSE(r->body.find("nests too deeply") != std::string::npos) << r->body;
            }
        }
    }
    EXPECT_EQ(api().Get("/ping").status, 200);
    // Covers the accepted bodies as well: they name an app but no recipients or texts, and must
    // not leave a row either.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM push_notifications"), 0);
}

TEST_F(BadInputTest, MalformedValuesAre4xxAndStoreNothing) {
    std::string key = Connect("a");
    std::string url = Channel(key);
    ASSERT_FALSE(url.empty());
    httplib::Headers session = {{"Session-Key", key}};
    auto& c = api().client();
    struct Case {
        const char* what;
        httplib::Result result;
        int status;
    };
    // The requests go out here, in order, while the array is filled; the loop below only checks
    // the answers. The byte FF never occurs in UTF-8, and C3 must be followed by a continuation
    // byte, which 28 is not. The message id is one above the largest signed 64-bit number,
    // 9223372036854775807, and is expected to be simply not found.
    Case cases[] = {
        {"a path id that is not UTF-8", c.Get("/velmor/game/get/%FF"), 400},
        {"an edit id that is not UTF-8", c.Post("/velmor/user/edit/%C3%28", "{}", "application/json"), 400},
        {"an unknown route that is not UTF-8", c.Get("/velmor/%FF/%FE"), 404},
        {"an asset key that is not UTF-8", c.Get("/assets/%FF%FE"), 400},
        {"isDistinct as a string", c.Post("/chat/v1/channels", session, R"({"userIds":["x"],"isDistinct":"yes"})",
                                          "application/json"),
         400},
        {"isDistinct as a number", c.Post("/chat/v1/channels", session, R"({"userIds":["x"],"isDistinct":1})",
                                          "application/json"),
         400},
        {"a message id of 2^63", c.Put("/chat/v1/channels/" + url + "/messages/9223372036854775808", session,
                                       R"({"data":"x"})", "application/json"),
         404},
        {"a push app_id that is a number", c.Post("/push/api/v1/players", R"({"app_id":5})", "application/json"),
         400},
        {"a notification app_id that is a list",
         c.Post("/push/api/v1/notifications", R"({"app_id":[1],"template_id":"t"})", "application/json"), 400},
        {"a fault path that is a number", c.Post("/admin/fault", R"({"path":5})", "application/json"), 400},
        {"a fault count that is a text", c.Post("/admin/fault", R"({"path":"/velmor","count":"many"})",
                                                "application/json"),
         400},
        {"a clock switch that is a text", c.Post("/admin/clock", R"({"system":"yes"})", "application/json"), 400},
        {"a push clock switch that is a text", c.Post("/admin/push/clock", R"({"system":"yes"})", "application/json"),
         400},
        {"a place whose city is a number", c.Post("/admin/geo", R"({"city":5})", "application/json"), 400},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        // True when there was an answer, whatever its status.
        ASSERT_TRUE(k.result);
        EXPECT_EQ(k.result->status, k.status) << k.result->body;
    }
    // The one made by Channel above; the two requests with a wrong isDistinct must not add
    // another.
    EXPECT_EQ(Count("SELECT COUNT(*) FROM chat_channels"), 1);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM push_devices"), 0);
    // Stays empty although a has connected: chat users are not kept among these records.
    EXPECT_EQ(world().Get<world::RestService>()->Records("users").size(), 0u);
}

TEST_F(BadInputTest, FormFieldsThatAreNotUtf8LeaveNoFileAndNoUnreadableUser) {
    std::string key = Connect("a");
    std::string url = Channel(key);
    httplib::Headers session = {{"Session-Key", key}};
    // C3 opens a two-byte character, but 28 is a plain bracket and cannot complete it.
    const std::string bad = "\xC3\x28";
    struct Case {
        const char* what;
        std::string path;
        httplib::MultipartFormDataItems form;
    };
    // The file part is well formed in all three forms, so the text field beside it is what must
    // bring the refusal.
    for (auto& [what, path, form] : {
             Case{"file message data", "/chat/v1/channels/" + url + "/files",
                  {{"file", "bytes", "a.png", "image/png"}, {"data", bad, "", ""}}},
             Case{"file message mentions", "/chat/v1/channels/" + url + "/files",
                  {{"file", "bytes", "a.png", "image/png"}, {"mentionedUserIds", bad, "", ""}}},
             Case{"profile nickname", "/chat/v1/users/me/profile_image",
                  {{"file", "bytes", "me.png", "image/png"}, {"nickname", bad, "", ""}}},
         }) {
        SCOPED_TRACE(what);
        auto r = api().client().Post(path, session, form);
        ASSERT_TRUE(r);
        EXPECT_EQ(r->status, 400) << r->body;
        // Reads the user back after each refusal. A nickname stored with broken bytes would spoil
        // this answer, not the one to the upload.
        auto users = api().client().Get("/chat/v1/users?ids=a", session);
        ASSERT_TRUE(users);
        EXPECT_EQ(users->status, 200);
    }
    EXPECT_EQ(Count("SELECT COUNT(*) FROM chat_files"), 0);
    EXPECT_EQ(Count("SELECT COUNT(*) FROM chat_messages"), 0);
    std::error_code ec;
    auto root = std::filesystem::path(world().FilesDir()) / "chat";
    // No folder at all is fine too. A leftover empty subfolder fails the check, since is_empty
    // looks for entries of either kind.
    EXPECT_TRUE(!std::filesystem::exists(root, ec) || std::filesystem::is_empty(root, ec));
}

}  // namespace
