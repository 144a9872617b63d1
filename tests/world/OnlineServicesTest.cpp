// The smaller stand-ins start-up talks to: remote configuration, analytics, IP geolocation, the
// asset files and the ping target.
#include "RestTestSupport.h"
#include "engine/settings/Settings.h"
#include "world/services/AnalyticsSink.h"
#include "world/services/OnlineServices.h"

namespace {

using rest_test::Json;

// Drives the smaller services over HTTP through api() and compares statuses and bodies. Settings
// supplies the values both sides must agree on, the environment id and the geolocation key. The
// admin routes work behind the public ones: a configuration or place posted there is what the next
// public call answers, and stored events are listed there. Steps inside a test therefore build on
// the posts before them and cannot be reordered.
class OnlineServicesTest : public rest_test::WorldTest {};

TEST_F(OnlineServicesTest, StartUpInitialisesSignsInAndFetchesTheEnvironmentsConfiguration) {
    auto init = api().Post("/config/initialize", {{"environment", "production"}});
    EXPECT_EQ(init.status, 200);
    EXPECT_EQ(api().Post("/config/initialize", {{"environment", "../etc"}}).status, 400);
    auto signIn = api().Post("/config/auth/anonymous", Json::object());
    ASSERT_EQ(signIn.status, 200);
    EXPECT_TRUE(signIn.body["playerId"].is_string());
    EXPECT_NE(signIn.body["playerId"], api().Post("/config/auth/anonymous", Json::object()).body["playerId"]);

    Json fetch = {{"environmentId", "production"},
                  {"userAttributes", Json::object()},
                  {"appAttributes", Json::object()}};
    auto config = api().Post("/config/fetch", fetch);
    ASSERT_EQ(config.status, 200);
    EXPECT_EQ(config.body["config"]["Build"], 3);
    EXPECT_EQ(config.body["config"]["poleIds"], "[301,301,301,301,301,301,302]");
    // The app fetches by the environment's id, which the shared settings map to its file.
    fetch["environmentId"] = engine::Settings::RemoteConfigEnvironmentId("production");
    EXPECT_EQ(api().Post("/config/fetch", fetch).body["config"]["Build"], 3);

    // An id of the right form with no configuration is 404, while one shaped like a path is 400.
    // Once the admin route stores a configuration under the first id, the same fetch answers it
    // with Build 9.
    fetch["environmentId"] = "2e6b6d83-0000-0000-0000-000000000000";
    EXPECT_EQ(api().Post("/config/fetch", fetch).status, 404);
    fetch["environmentId"] = "../../settings.default";
    EXPECT_EQ(api().Post("/config/fetch", fetch).status, 400);
    ASSERT_EQ(api().Post("/admin/remote-config/2e6b6d83-0000-0000-0000-000000000000", {{"Build", 9}}).status,
              200);
    fetch["environmentId"] = "2e6b6d83-0000-0000-0000-000000000000";
    EXPECT_EQ(api().Post("/config/fetch", fetch).body["config"]["Build"], 9);
}

TEST_F(OnlineServicesTest, AnalyticsStoresEveryEventWithItsParametersInOrder) {
    Json batch = {{"playerId", "p1"},
                  {"events",
                   {{{"name", "Pairing"},
                     {"params", {{"actionName", "Sharecode"}, {"first", 2}, {"paired", "Not Paired"}}}},
                    {{"name", "Main"}, {"params", {{"actionName", "Home"}}}}}}};
    auto sent = api().Post("/analytics/events", batch);
    ASSERT_EQ(sent.status, 200);
    EXPECT_EQ(sent.body["accepted"], 2);
    // The parameters accepted above are strings and numbers. An array such as [1] as a value is
    // refused with 400.
    EXPECT_EQ(api()
                  .Post("/analytics/events", {{"events", {{{"name", "x"}, {"params", {{"nested", {1}}}}}}}})
                  .status,
              400);
    // An event without a name is refused too.
    EXPECT_EQ(api().Post("/analytics/events", {{"events", {{{"params", Json::object()}}}}}).status, 400);

    auto events = world().Get<world::AnalyticsSink>()->Events();
    // Exactly two events: the two refused batches above must leave nothing behind.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "Pairing");
    EXPECT_EQ(events[0].params["first"], 2);
    EXPECT_EQ(events[0].playerId, "p1");
    EXPECT_EQ(events[1].params["actionName"], "Home");
    auto pairing = api().Get("/admin/analytics?name=Pairing");
    ASSERT_EQ(pairing.body.size(), 1u);
    EXPECT_EQ(pairing.body[0]["params"]["actionName"], "Sharecode");
}

TEST_F(OnlineServicesTest, GeolocationAnswersTheDefaultPlaceForTheSharedKeyOnly) {
    std::string key = engine::Settings::GeolocationKey();
    auto place = api().PostRaw("/geo/json/?key=" + key, "");
    ASSERT_EQ(place.status, 200) << place.raw;
    EXPECT_EQ(place.body["countryCode"], "NL");
    EXPECT_EQ(place.body["city"], "Amsterdam");
    EXPECT_EQ(place.body["status"], "success");
    EXPECT_EQ(api().PostRaw("/geo/json/?key=wrongwrongwrong", "").status, 401);
    EXPECT_EQ(api().PostRaw("/geo/json/", "").status, 401);
    ASSERT_EQ(
        api().Post("/admin/geo", {{"country", "France"}, {"countryCode", "FR"}, {"city", "Lyon"}}).status,
        200);
    // The key works with GET as well as POST, and the place set by the admin route is answered at
    // once.
    EXPECT_EQ(api().Get("/geo/json/?key=" + key).body["city"], "Lyon");
}

TEST_F(OnlineServicesTest, AssetFilesAreServedByKeyFromTheAssetsFolderOnly) {
    auto file = api().Get("/assets/hello.txt");
    EXPECT_EQ(file.status, 200);
    EXPECT_EQ(file.raw, "hello asset\n");
    struct Case {
        const char* path;
        int status;
    };
    // A well-formed key with no file behind it is 404; a malformed one is 400. Malformed means a
    // parent step, plain or as %2e%2e, a leading dot, an empty segment or the byte FF, which is
    // not valid UTF-8. "assets/hello.txt" is looked up below the assets folder, so the prefix is
    // not dropped twice and the answer is 404.
    for (auto [path, status] :
         {Case{"/assets/missing.png", 404}, Case{"/assets/catalogue/games.json", 404},
          Case{"/assets/assets/hello.txt", 404}, Case{"/assets/../catalogue/games.json", 400},
          Case{"/assets/%2e%2e/catalogue/games.json", 400}, Case{"/assets/.hidden", 400},
          Case{"/assets//hello.txt", 400}, Case{"/assets/%FF", 400}}) {
        SCOPED_TRACE(path);
        EXPECT_EQ(api().Get(path).status, status);
    }
    auto ping = api().Get("/ping");
    EXPECT_EQ(ping.status, 200);
}

}  // namespace
