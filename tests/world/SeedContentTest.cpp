// The repository's seed content loads into the world whole and fits what start-up reads.
#include "RestTestSupport.h"
#include "engine/settings/Settings.h"
#include "world/rest/RestService.h"

namespace {

using rest_test::Json;

TEST(SeedContent, TheRepositoryCatalogueAndConfigurationLoadAndFitTogether) {
    world::WorldOptions options;  // the repository's content/
    options.admin = true;
    auto w = world::MakeWorld(options);
    rest_test::Endpoint api(w->Start());
    auto games = api.Get("/velmor/game/get/all").body;
    auto topics = api.Get("/velmor/subcategory/get/all").body;
    auto* rest = w->Get<world::RestService>();
    ASSERT_FALSE(games.empty());
    ASSERT_FALSE(topics.empty());
    // Every poll of the seed is today's poll on its own day.
    for (const auto& poll : rest->Records("polls")) {
        SCOPED_TRACE(poll["id"].dump());
        ASSERT_EQ(api.Post("/admin/clock", {{"date", poll["dateStart"]}}).status, 200);
        EXPECT_EQ(api.Get("/velmor/pole/today").body["id"], poll["id"]);
    }
    Json fetch = {{"environmentId", engine::Settings::RemoteConfigEnvironmentId("production")},
                  {"userAttributes", Json::object()},
                  {"appAttributes", Json::object()}};
    auto config = api.Post("/config/fetch", fetch);
    ASSERT_EQ(config.status, 200);
    // The home page's topic holds this week's check-in and a quiz; the featured games and the
    // week's polls exist.
    auto today = api.Get("/velmor/game/get/subcategory/" + config.body["config"]["subCategory"].dump()).body;
    std::set<int> types;
    for (const auto& g : today) types.insert(g["type"].get<int>());
    EXPECT_TRUE(types.count(4) && types.count(3));
    for (const auto& id : config.body["config"]["targetGame"]) {
        EXPECT_EQ(api.Get("/velmor/game/get/" + id.dump()).status, 200) << id;
    }
    for (const auto& id : config.body["config"]["poleIds"]) {
        EXPECT_EQ(api.Get("/velmor/pole/get/" + id.dump()).status, 200) << id;
    }
}

}  // namespace
