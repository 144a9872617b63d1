// Bad input, load and restarts: the service answers each request with a clear status and loses
// or half-writes nothing.
#include <filesystem>
#include <random>
#include <thread>

#include "RestTestSupport.h"
#include "world/rest/RestService.h"

namespace {

using rest_test::Json;
using rest_test::NewRelation;
using rest_test::NewUser;

// Sends malformed, concurrent and restart-spanning traffic to the REST service over HTTP, then
// looks at what was stored. The fixture's cases run on an in-memory database and talk through
// api(), while Count reads a table straight from RestService in the same process, so a refusal
// that still stored something shows. The restart case does without the fixture, because it needs a
// database file that outlives one world.
class RestRobustness : public rest_test::WorldTest {
  protected:
    size_t Count(const std::string& table) {
        return world().Get<world::RestService>()->Records(table).size();
    }
};

TEST_F(RestRobustness, BadBodiesAreRefusedAndStoreNothing) {
    std::string user = NewUser("Ann").dump();
    // Each variant spoils one field of an otherwise valid user, so a 400 can be put down to that
    // field.
    Json wrongData = NewUser("Ann");
    wrongData["data"]["partnerId"] = "7";
    Json wrongList = NewUser("Ann");
    wrongList["data"]["interestList"] = Json::array({1, "two"});
    Json tooDeep = NewUser("Ann");
    Json nest = Json::array();
    // Every pass wraps the array in another, so 100 passes over the first empty one end 101 arrays
    // deep.
    for (int i = 0; i < 100; ++i) nest = Json::array({nest});
    tooDeep["data"]["extra"] = nest;
    struct Case {
        const char* what;
        std::string path;
        std::string body;
        int status;
    };
    // The 404 rows carry well-formed bodies, so what fails is the id or operation in the path. The
    // history rows also mark a boundary: relation "7" gets as far as the 404, while "seven" stops
    // at 400.
    std::vector<Case> cases = {
        {"truncated JSON", "user/create", user.substr(0, user.size() / 2), 400},
        {"empty body", "user/create", "", 400},
        {"not an object", "user/create", "[1,2]", 400},
        {"id as text", "user/get", R"({"id":"1"})", 400},
        {"id missing", "user/get", R"({})", 400},
        {"id too large", "user/get", R"({"id":99999999999})", 400},
        {"partner id as text", "user/create", wrongData.dump(), 400},
        {"list of mixed items", "user/create", wrongList.dump(), 400},
        {"nesting too deep", "user/create", tooDeep.dump(), 400},
        {"active as number", "relation/create",
         R"({"id":0,"code":null,"user1":1,"user2":null,"chatId":"x","active":1})", 400},
        {"relation as a word", "history/create", R"({"game":102,"relation":"seven","finished":false})", 400},
        {"answer as text", "pole/answer/301", R"({"answer":"2"})", 400},
        {"bonus answer without a user", "pole/open/answer/301",
         R"({"pole":301,"relation":1,"answer":0,"text":"x"})", 400},
        {"id not a number", "user/edit/abc", user, 400},
        {"body of 10 MB", "user/create", "{\"name\":\"" + std::string(10 * 1024 * 1024, 'a') + "\"}", 413},
        {"unknown user", "user/edit/12345", user, 404},
        {"unknown relation", "relation/put/12345", NewRelation(1, "x").dump(), 404},
        {"unknown history", "history/put/12345", R"({"id":1,"game":102,"relation":"7","finished":false})",
         404},
        {"unknown operation", "user/remove", user, 404},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // PostRaw sends the text untouched; Post takes a Json value and could not carry the
        // truncated or empty body.
        auto answer = api().PostRaw(V(c.path), c.body);
        EXPECT_EQ(answer.status, c.status) << answer.raw;
        // is_object comes first because indexing an array by a string key throws in
        // nlohmann::json.
        EXPECT_TRUE(answer.body.is_object() && answer.body["error"].is_string()) << answer.raw.substr(0, 200);
    }
    // Counted after all the cases, so a single record left by one of them fails here.
    for (const char* table : {"users", "relations", "histories", "poll_votes", "open_answers"}) {
        EXPECT_EQ(Count(table), 0u) << table;
    }
    EXPECT_EQ(api().Get(V("pole/get/301")).body["result1"], "0");
    for (const char* id : {"user/get", "relation/get"}) {
        auto answer = api().Post(V(id), {{"id", 4242}});
        EXPECT_EQ(answer.status, 404);
        EXPECT_TRUE(answer.body["error"].is_string());
    }
    EXPECT_EQ(api().Post(V("user/get/apple"), {{"apple", "nobody"}}).status, 404);
}

// Odd rounds create users and even ones relations: of its 10 requests each client sends 5 of
// either kind, so 20 clients leave 100 users and 100 relations.
TEST_F(RestRobustness, ConcurrentClientsAreAllAnsweredAndNoWriteIsLost) {
    constexpr int kClients = 20, kEach = 10;
    std::atomic<int> ok{0};
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
        clients.emplace_back([&, c] {
            // Each thread has its own connection, so the requests really overlap instead of
            // queueing on one client.
            rest_test::Endpoint mine(port());
            for (int i = 0; i < kEach; ++i) {
                auto answer = i % 2 ? mine.Post(V("user/create"),
                                                NewUser("u" + std::to_string(c) + "-" + std::to_string(i)))
                                    : mine.Post(V("relation/create"), NewRelation(c + 1, "New Relation"));
                if (answer.status == 200 && answer.body["id"].is_number()) {
                    ++ok;
                } else {
                    ADD_FAILURE() << "status " << answer.status << ": " << answer.raw;
                }
            }
        });
    }
    // The tables are read only after every writer has finished.
    for (auto& t : clients) t.join();
    EXPECT_EQ(ok.load(), kClients * kEach);
    EXPECT_EQ(Count("users"), size_t{kClients * kEach / 2});
    auto relations = world().Get<world::RestService>()->Records("relations");
    ASSERT_EQ(relations.size(), size_t{kClients * kEach / 2});
    // The set drops duplicates: 100 relations with one repeated code would leave 99 entries.
    std::set<std::string> codes;
    for (const auto& r : relations) codes.insert(r["code"].get<std::string>());
    EXPECT_EQ(codes.size(), relations.size());  // every code unique
}

TEST(RestRestart, StoredRecordsSurviveARestart) {
    auto dir =
        std::filesystem::temp_directory_path() / ("velmor-rest-" + std::to_string(std::random_device{}()));
    std::filesystem::create_directories(dir);
    std::string db = (dir / "world.db").string();
    world::WorldOptions options;
    options.db = db;
    options.contentDir = rest_test::FixtureContent();
    // Declared outside both scopes, so the second world's answers can be compared with what the
    // first one returned.
    Json user, relation;
    {
        auto w = world::MakeWorld(options);
        rest_test::Endpoint api(w->Start());
        user = api.Post("/velmor/user/create", NewUser("Ann")).body;
        relation = api.Post("/velmor/relation/create", NewRelation(user["id"], "New Relation")).body;
        ASSERT_EQ(api.Post("/velmor/pole/answer/301", {{"answer", 1}}).status, 200);
    }
    {
        // The first world was destroyed at the end of its scope, so the two never hold the file
        // together. The new endpoint takes its port from this world's Start.
        auto w = world::MakeWorld(options);
        rest_test::Endpoint api(w->Start());
        // The whole body is compared, so a field lost or changed on the way through the file
        // fails.
        EXPECT_EQ(api.Post("/velmor/user/get", {{"id", user["id"]}}).body, user);
        EXPECT_EQ(api.Get("/velmor/relation/search/" + relation["code"].get<std::string>()).body, relation);
        EXPECT_EQ(api.Get("/velmor/pole/get/301").body["result1"], "1");  // not seeded over
        EXPECT_EQ(api.Get("/velmor/game/get/all").body.size(), 4u);
        // Numbering continues after a restart: Bob's id must lie above Ann's stored one.
        EXPECT_GT(api.Post("/velmor/user/create", NewUser("Bob")).body["id"], user["id"]);
    }
    std::filesystem::remove_all(dir);
}

TEST_F(RestRobustness, AdminResetEmptiesTheStoreAndSeedsAgain) {
    ASSERT_EQ(api().Post(V("user/create"), NewUser("Ann")).status, 200);
    ASSERT_EQ(api().Post(V("pole/answer/301"), {{"answer", 1}}).status, 200);
    ASSERT_EQ(api().Post("/admin/reset", Json::object()).status, 200);
    EXPECT_EQ(api().Get("/admin/records/users").body, Json::array());
    EXPECT_EQ(api().Get(V("pole/get/301")).body["result1"], "0");
    // Unlike a restart, a reset also starts the numbering again, so Bob gets id 1 although Ann had
    // been stored before him.
    EXPECT_EQ(api().Post(V("user/create"), NewUser("Bob")).body["id"], 1);
    EXPECT_EQ(api().Get("/admin/records/users/1").body["name"], "Bob");
    // An unknown table is a 404, whereas the known but empty users table above answered with an
    // empty array.
    EXPECT_EQ(api().Get("/admin/records/nothing").status, 404);
}

}  // namespace
