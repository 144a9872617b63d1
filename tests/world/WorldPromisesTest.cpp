// Promises of the world's services that the app leans on: pairing codes, which account a look-up
// finds, today's poll among overlapping ones, the admin clock, seeding from imperfect content,
// chat's rights, analytics' batch size, the push status and the admin stall.
#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <fstream>
#include <string_view>
#include <thread>

#include "RestTestSupport.h"
#include "world/Database.h"
#include "world/push/PushService.h"
#include "world/rest/RestService.h"

namespace {

using rest_test::Json;
using rest_test::NewRelation;
using rest_test::NewUser;

// Checks rules that hold across several requests, by arranging state over HTTP and reading the
// outcome back the same way. Where HTTP cannot arrange it, a test reaches into the world: rows
// written straight to the database, keys taken from PushService, or a restart on a content folder
// written on the spot. The admin routes set the clock and inject faults, and each test sets up
// what it needs itself. Requests that need their own headers go through api().client(), because
// Endpoint's methods take none.
class WorldPromisesTest : public rest_test::WorldTest {
  protected:
    // Opens a chat session and returns the key that later requests send as Session-Key; an answer
    // object without one gives an empty string.
    std::string Connect(const std::string& user) {
        return api().Post("/chat/v1/connect", {{"userId", user}}).body.value("sessionKey", "");
    }
};

TEST_F(WorldPromisesTest, PairingCodesUseOnlyTheUnambiguousAlphabet) {
    // I, O, 0 and 1 are left out, which leaves 24 letters and 8 digits.
    constexpr std::string_view kAlphabet = "ABCDEFGHJKLMNPQRSTUVWXYZ23456789";
    // Fifty codes of six characters put 300 characters to the test, so a stray one is likely to
    // show.
    for (int i = 0; i < 50; ++i) {
        std::string code = api().Post(V("relation/create"), NewRelation(1, "chat")).body["code"];
        ASSERT_EQ(code.size(), 6u);
        for (char c : code) EXPECT_NE(kAlphabet.find(c), std::string_view::npos) << code;
    }
}

TEST_F(WorldPromisesTest, LookUpsPreferTheActiveAccountThenTheNewest) {
    struct Case {
        const char* route;
        const char* field;
        const char* key;
    };
    // The stored field and the request key can differ: appleId is looked up with apple, facebookId
    // with facebook.
    for (auto [route, field, key] : {Case{"user/get/email", "email", "email"}, Case{"user/get/apple", "appleId", "apple"},
                                     Case{"user/get/facebook", "facebookId", "facebook"}}) {
        SCOPED_TRACE(route);
        std::string value = std::string(field) + "-shared";
        // Accounts of one round share the value and differ only in active and in the id the
        // service hands out.
        auto make = [&](bool active) {
            auto user = NewUser(field);
            user[field] = value;
            user["active"] = active;
            return api().Post(V("user/create"), user).body["id"];
        };
        // The order is the point: with ids 1 to 4, account 4 is newest but inactive and 2 is
        // active but older, so the answer must be 3. Picking simply the newest, or the first
        // active one, would fail.
        make(false);
        make(true);
        auto activeNewer = make(true);
        make(false);
        EXPECT_EQ(api().Post(V(route), {{key, value}}).body["id"], activeNewer);
        // An empty key must find nobody rather than match an account that lacks the field.
        EXPECT_EQ(api().Post(V(route), {{key, ""}}).status, 404);
    }
    // Two relations holding one code (old data only): the active one, then the newest.
    auto& db = world().db();
    // Written straight to the table because the test needs a chosen code twice, and
    // relation/create hands out its own. The doc has no active field, so the choice can rest only
    // on the column: 902 is newest but inactive, and 901 wins over 900.
    for (auto [active, id] : {std::pair{1, 900}, std::pair{1, 901}, std::pair{0, 902}})
        db.Execute("INSERT INTO relations (id, code, active, doc) VALUES (?, 'TWICE2', ?, ?)",
                   {int64_t{id}, int64_t{active}, Json{{"id", id}, {"code", "TWICE2"}}.dump()});
    EXPECT_EQ(api().Get(V("relation/search/TWICE2")).body["id"], 901);
}

TEST_F(WorldPromisesTest, SeedingSkipsWhatItCannotReadAndTodayIsTheLatestStartedPoll) {
    // The process id keeps parallel runs apart, and the removal clears what an earlier process
    // with the same id may have left.
    auto dir = std::filesystem::temp_directory_path() / ("velmor-seed-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "catalogue");
    // The temporary stream closes at the end of the statement, so each file is complete before the
    // world reads it.
    auto write = [&](const char* name, const std::string& text) { std::ofstream(dir / "catalogue" / name) << text; };
    // Only the first entry survives: the others have id 0, a repeated id, no id, a negative or
    // textual id, or are not an object. For a repeated id the first entry wins, hence the name
    // "kept".
    write("games.json", R"([{"id":1,"name":"kept"},{"id":0},{"id":1,"name":"again"},{"name":"none"},{"id":-3},{"id":"x"},7])");
    write("checkins.json", "{");  // unreadable; subcategories.json is missing
    // The two polls overlap and use the two date formats, so both must be understood for the days
    // below to come out right.
    write("polls.json", R"([{"id":401,"dateStart":"2026-12-20","dateEnd":"2026-12-31"},
                          {"id":402,"dateStart":"12/25/2026 00:00:00","dateEnd":"12/26/2026 23:59:59"}])");
    // Starting from the fixture's options keeps the admin interface on, which the clock requests
    // need.
    auto options = Options();
    options.contentDir = dir.string();
    Restart(options);
    auto games = api().Get(V("game/get/all")).body;
    ASSERT_EQ(games.size(), 1u);
    EXPECT_EQ(games[0]["name"], "kept");
    EXPECT_EQ(api().Get(V("subcategory/get/all")).body, Json::array());

    struct Day {
        Json clock;
        int poll;
    };
    // On 24 December only 401 runs. On the 25th and 26th both do, and 402 wins because it started
    // later; on the 27th it has ended and 401 is back.
    for (auto& [clock, poll] : {Day{{{"date", "2026-12-24"}}, 401}, Day{{{"now", "2026-12-25T08:00:00Z"}}, 402},
                                Day{{{"date", "2026-12-26"}}, 402}, Day{{{"date", "2026-12-27"}}, 401}}) {
        SCOPED_TRACE(clock.dump());
        ASSERT_EQ(api().Post("/admin/clock", clock).status, 200);
        EXPECT_EQ(api().Get(V("pole/today")).body["id"], poll);
    }
    // A word, a month 13 and an empty object are each refused with 400.
    for (auto& bad : {Json{{"date", "tomorrow"}}, Json{{"now", "2026-13-01T00:00:00Z"}}, Json::object()}) {
        SCOPED_TRACE(bad.dump());
        EXPECT_EQ(api().Post("/admin/clock", bad).status, 400);
    }
    EXPECT_EQ(api().Post("/admin/clock", {{"system", true}}).status, 200);
    EXPECT_EQ(api().Get("/admin/clock").body["now"].get<std::string>().substr(0, 2), "20");
    // The world is stopped before the content folder it was started on is deleted.
    StopWorld();
    std::filesystem::remove_all(dir);
}

TEST_F(WorldPromisesTest, ChatRightsFollowMembershipAndOperators) {
    // Three standings: op is member and operator, member only belongs to the channel, and outsider
    // has a valid session but no place in it.
    std::string op = Connect("op"), member = Connect("member"), outsider = Connect("outsider");
    auto& c = api().client();
    auto channel = c.Post("/chat/v1/channels", {{"Session-Key", op}},
                          R"({"userIds":["op","member"],"operatorIds":["op"]})", "application/json");
    std::string url = Json::parse(channel->body)["channelUrl"];
    auto sent = c.Post("/chat/v1/channels/" + url + "/messages", {{"Session-Key", op}}, R"({"message":"mine"})",
                       "application/json");
    auto id = std::to_string(Json::parse(sent->body)["messageId"].get<int64_t>());
    auto file = c.Post("/chat/v1/channels/" + url + "/files", {{"Session-Key", op}},
                       httplib::MultipartFormDataItems{{"file", "pic", "p.png", "image/png"}});
    std::string plain = Json::parse(file->body)["plainUrl"];
    // Keeps only the path from /chat/ on, since the client already holds host and port.
    plain = plain.substr(plain.find("/chat/"));
    struct Case {
        const char* what;
        httplib::Result result;
        int status;
    };
    // The requests run while the array is built, from top to bottom, and are judged afterwards.
    // The attempt to delete thus comes before the file reads and the operator's edit, which need
    // the channel to be still there.
    Case cases[] = {
        {"a member edits another's message",
         c.Put("/chat/v1/channels/" + url + "/messages/" + id, {{"Session-Key", member}}, R"({"message":"x"})",
               "application/json"),
         403},
        {"a member deletes the channel", c.Delete("/chat/v1/channels/" + url, {{"Session-Key", member}}), 403},
        {"a member's session reads the file without its token", c.Get(plain, {{"Session-Key", member}}), 200},
        {"an outsider's session reads the file", c.Get(plain, {{"Session-Key", outsider}}), 401},
        {"nobody reads the plain URL alone", c.Get(plain), 401},
        {"the operator edits", c.Put("/chat/v1/channels/" + url + "/messages/" + id, {{"Session-Key", op}},
                                     R"({"message":"edited"})", "application/json"),
         200},
    };
    for (auto& k : cases) {
        SCOPED_TRACE(k.what);
        ASSERT_TRUE(k.result);
        EXPECT_EQ(k.result->status, k.status);
    }
    // Confirms that the refused deletion left the channel in place.
    EXPECT_EQ(c.Get("/chat/v1/channels/" + url, {{"Session-Key", member}})->status, 200);
}

TEST_F(WorldPromisesTest, AnalyticsTakesAtMost500EventsAPost) {
    auto batch = [](size_t n) {
        Json events = Json::array();
        for (size_t i = 0; i < n; ++i) events.push_back({{"name", "e"}});
        return Json{{"playerId", "p"}, {"events", events}};
    };
    EXPECT_EQ(api().Post("/analytics/events", batch(500)).status, 200);
    EXPECT_EQ(api().Post("/analytics/events", batch(501)).status, 413);
    // Exactly 500 means the batch of 501 was refused whole: trimming it to the limit would have
    // left 1000 events.
    EXPECT_EQ(api().Get("/admin/analytics?name=e").body.size(), 500u);
}

TEST_F(WorldPromisesTest, PushStatusIsReadWithTheRestKeyOnly) {
    // The app id and REST key come from the running service, so the test holds no copy of them.
    auto* push = world().Get<world::PushService>();
    std::string device = api().Post("/push/api/v1/players", {{"app_id", push->AppId()}}).body["id"];
    std::string id = api().Post("/push/api/v1/notifications", {{"app_id", push->AppId()},
                                                               {"template_id", "t"},
                                                               {"include_player_ids", {device}}})
                         .body["id"];
    std::string path = "/push/api/v1/notifications/" + id + "?app_id=" + push->AppId();
    auto read = api().client().Get(path, {{"Authorization", "Basic " + push->RestKey()}});
    ASSERT_TRUE(read);
    EXPECT_EQ(Json::parse(read->body)["status"], "sent");
    EXPECT_EQ(Json::parse(read->body)["deliveries"][0]["id"], device);
    // A wrong key and no key at all both get 401, although the path still carries the right app
    // id.
    EXPECT_EQ(api().client().Get(path, {{"Authorization", "Basic wrong"}})->status, 401);
    EXPECT_EQ(api().client().Get(path)->status, 401);
}

TEST_F(WorldPromisesTest, TheStallAndSlowFaultsHoldTheAnswerThenAnswer503OrAsUsual) {
    struct Case {
        const char* kind;
        int held;
    };
    for (auto [kind, held] : {Case{"stall", 503}, Case{"slow", 200}}) {
        SCOPED_TRACE(kind);
        ASSERT_EQ(api().Post("/admin/fault", {{"path", "/ping"}, {"kind", kind}, {"stallMs", 400}}).status, 200);
        // Timing starts once the fault is set, so only the held request counts, on a clock that
        // changes to the system time cannot move.
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(api().Get("/ping").status, held);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(400));
        // The fault is spent after one request: the next ping is answered as usual.
        EXPECT_EQ(api().Get("/ping").status, 200);
    }
}

// A test holds a request for as long as it needs: it sees the stall begin and ends it itself.
TEST_F(WorldPromisesTest, AStallIsReportedWhileItHoldsAndEndsWhenTheFaultsAreCleared) {
    ASSERT_EQ(api().Post("/admin/fault", {{"path", "/ping"}, {"kind", "stall"}, {"stallMs", 60000}}).status,
              200);
    // Setting a stall does not count as one; the number rises only while a request is being held.
    EXPECT_EQ(api().Get("/admin/fault").body["stalled"], 0);
    // Its client waits 10 s at most: the answer comes from the clear, long before the stall's end.
    std::thread held([this] { EXPECT_EQ(rest_test::Endpoint(world().port()).Get("/ping").status, 503); });
    // Waits until the ping is really held. Clearing earlier could remove the fault before the
    // request arrives, and it would then get 200 instead of 503.
    while (api().Get("/admin/fault").body["stalled"] != 1)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    EXPECT_EQ(api().Post("/admin/fault/clear", Json::object()).status, 200);
    // Joined before the count is read again, so the held request has been answered by then.
    held.join();
    EXPECT_EQ(api().Get("/admin/fault").body["stalled"], 0);
    EXPECT_EQ(api().Get("/ping").status, 200);
}

}  // namespace
