// The repository's seed content loads into the world whole and is served as its files stand.
#include <fstream>

#include "RestTestSupport.h"
#include "engine/settings/Settings.h"
#include "world/rest/RestService.h"

namespace {

using rest_test::Json;

TEST(SeedContent, TheRepositoryCatalogueAndConfigurationLoadAndAreServed) {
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
    // What the configuration refers to is checked on the files themselves; here: the world serves
    // the file as it stands.
    std::ifstream file(std::string(VELMOR_SOURCE_DIR) + "/content/remote-config/production.json");
    EXPECT_EQ(config.body["config"], Json::parse(file));
}

}  // namespace
