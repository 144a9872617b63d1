// The engine's clients of the online services against an in-process world, over real HTTP.
#include "RestTestSupport.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/services/AnalyticsClient.h"
#include "engine/services/AssetCatalogue.h"
#include "engine/services/RemoteConfigClient.h"
#include "support/WorldTest.h"
#include "world/services/AnalyticsSink.h"
#include "world/services/OnlineServices.h"

namespace {

using namespace engine::services;
using rest_test::Json;

// Gives each test a world serving the fixture content, and one HTTP client to share among the
// service clients under test.
class OnlineClients : public testing_support::WorldTest<> {
  protected:
    world::WorldOptions Options() const override {
        world::WorldOptions options;
        options.contentDir = rest_test::FixtureContent();
        return options;
    }
    void SetUp() override {
        // The world must be set up first, because the base address is read from it.
        WorldTest::SetUp();
        base = BaseUrl();
        http = std::make_shared<engine::net::CurlHttpClient>();
        // The asset cache belongs to the class and not to one catalogue, so without this an
        // earlier test could supply an asset that should be fetched here.
        AssetCatalogue::ClearCache();
    }
    void TearDown() override {
        // The fixture lets go of the HTTP client before the world it talks to is taken down.
        http.reset();
        WorldTest::TearDown();
    }

    std::string base;
    std::shared_ptr<engine::net::HttpClient> http;
};

TEST_F(OnlineClients, RemoteConfigurationAnswersTypedLookUpsWithDefaults) {
    // The values differ in kind on purpose: poleIds is text that holds JSON while ReplayGames is a
    // real object, and flag is text where a boolean will be asked for.
    world().Get<world::OnlineServices>()->SetConfig("env-1", Json{{"Build", 7},
                                                                 {"debugger", true},
                                                                 {"ratio", 0.5},
                                                                 {"name", "x"},
                                                                 {"poleIds", "[1,2,3]"},
                                                                 {"ReplayGames", {{"isActive", true}}},
                                                                 {"flag", "yes"}});
    RemoteConfigClient config(base + "/config", http);
    // Before the first fetch a look-up gives the default and the whole configuration reads as an
    // empty object, so callers may ask at any time.
    EXPECT_EQ(config.GetInt("Build"), 0);  // nothing fetched yet
    EXPECT_EQ(config.ConfigText(), "{}");
    EXPECT_TRUE(Await(config.Initialize("production")).ok);
    auto signIn = Await(config.SignInAnonymously());
    EXPECT_TRUE(signIn.status.ok);
    EXPECT_FALSE(config.playerId().empty());

    auto fetched = Await(config.Fetch("env-1"));
    ASSERT_TRUE(fetched.status.ok) << fetched.status.error;
    EXPECT_TRUE(config.HasConfig());
    EXPECT_EQ(config.GetInt("Build"), 7);
    EXPECT_TRUE(config.GetBool("debugger"));
    EXPECT_FLOAT_EQ(config.GetFloat("ratio"), 0.5f);
    EXPECT_EQ(config.GetString("name"), "x");
    // Text is handed back as it stands, without added quotes, while the object on the next line is
    // written out as compact JSON.
    EXPECT_EQ(config.GetJson("poleIds"), "[1,2,3]");
    EXPECT_EQ(config.GetJson("ReplayGames"), R"({"isActive":true})");
    // Missing keys and values of another type give the default.
    EXPECT_EQ(config.GetInt("sendBirdAttempts"), 0);
    // The key exists but holds "x", so the caller's own default of -3 comes back.
    EXPECT_EQ(config.GetInt("name", -3), -3);
    // The text "yes" is not converted to true.
    EXPECT_FALSE(config.GetBool("flag"));
    EXPECT_EQ(config.GetJson("targetGame"), "{}");

    auto missing = Await(config.Fetch("no-such-environment"));
    EXPECT_FALSE(missing.status.ok);
    EXPECT_EQ(missing.status.status, 404);
    EXPECT_EQ(config.GetInt("Build"), 7);  // the last configuration stays
    // Nothing is expected to listen on port 1, so no HTTP answer arrives and the status stays 0.
    // This tells an unreachable service from one that answers with an error such as 404.
    RemoteConfigClient down("http://127.0.0.1:1/config", http);
    auto unreachable = Await(down.Fetch("env-1"));
    EXPECT_FALSE(unreachable.status.ok);
    EXPECT_EQ(unreachable.status.status, 0);
}

TEST_F(OnlineClients, AnalyticsQueuesUntilStartedAndSendsEachEventWithItsParameters) {
    AnalyticsClient analytics(base + "/analytics", http);
    analytics.Record("loading", {{"actionName", std::string("open")}, {"first", int64_t{1}}});
    // A flush before Start reports 0 sent and leaves the event in the queue, so events recorded
    // early are not lost.
    EXPECT_EQ(Await(analytics.Flush()).sent, 0u);  // not started: kept
    EXPECT_EQ(analytics.queued(), 1u);
    // The id given here also goes on events queued earlier: "loading" was recorded before Start
    // but arrives with player-1.
    analytics.Start("player-1");
    analytics.Record("Main", {{"actionName", std::string("Home")}});
    auto flushed = Await(analytics.Flush());
    EXPECT_TRUE(flushed.status.ok);
    EXPECT_EQ(flushed.sent, 2u);
    EXPECT_EQ(analytics.queued(), 0u);
    auto events = world().Get<world::AnalyticsSink>()->Events();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].name, "loading");
    // The sink keeps the parameter as a number; it does not turn into text on the way.
    EXPECT_EQ(events[0].params["first"], 1);
    EXPECT_EQ(events[0].playerId, "player-1");
    EXPECT_EQ(events[1].params["actionName"], "Home");

    // An unreachable service keeps the events for the next flush.
    AnalyticsClient offline("http://127.0.0.1:1/analytics", http);
    // Started, so it is the failed request that keeps the event in the queue and not the wait for
    // Start.
    offline.Start();
    offline.Record("chat", {{"actionName", std::string("open")}});
    EXPECT_FALSE(Await(offline.Flush()).status.ok);
    EXPECT_EQ(offline.queued(), 1u);
}

TEST_F(OnlineClients, AssetsLoadConcurrentlyFromBuildersOrFilesAndStayCached) {
    int built = 0;
    // Counts its calls, which lets the end of the test show that loading a screen never ran the
    // builder.
    AssetCatalogue::RegisterScreen("screens/Landing", [&](engine::SceneObject&) -> engine::SceneObject* {
        ++built;
        return nullptr;
    });
    AssetCatalogue catalogue(base + "/assets", http);
    // The four loads are started before any is awaited, so they are under way together: a
    // registered screen, a file, an absent file and a path that climbs out of the asset folder.
    auto screen = catalogue.Load("screens/Landing");
    auto file = catalogue.Load("hello.txt");
    auto missing = catalogue.Load("missing.png");
    auto bad = catalogue.Load("../secret");
    auto all = engine::WhenAll(std::vector<engine::Task<AssetResult>>{screen, file, missing, bad});
    ASSERT_TRUE(
        RunUntil([&] { return screen.IsDone() && file.IsDone() && missing.IsDone() && bad.IsDone(); }));
    (void)all;
    ASSERT_TRUE(screen.Result().status.ok);
    EXPECT_EQ(screen.Result().asset->kind, Asset::Kind::Screen);
    ASSERT_TRUE(file.Result().status.ok) << file.Result().status.error;
    EXPECT_EQ(file.Result().asset->Text(), "hello asset\n");
    // One failed load does not affect the others, and each task carries its own status.
    EXPECT_EQ(missing.Result().status.status, 404);
    // Only the failure is checked, not its status.
    EXPECT_FALSE(bad.Result().status.ok);

    // A later load, from a new catalogue after a scene reload, comes from the cache.
    http.reset();
    // With the world stopped no request can succeed, so the load below passes only if the cache
    // answers it.
    StopWorld();
    // A new catalogue with a new HTTP client shows that cached assets outlive the catalogue that
    // loaded them.
    AssetCatalogue again(base + "/assets", std::make_shared<engine::net::CurlHttpClient>());
    auto cached = Await(again.Load("hello.txt"));
    EXPECT_TRUE(cached.status.ok);
    EXPECT_TRUE(cached.fromCache);
    EXPECT_EQ(built, 0);  // loading a screen does not build it
}

}  // namespace
