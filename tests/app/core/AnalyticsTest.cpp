// Analytics events: absent values are dropped, the action name travels as "actionName".
#include "support/app/core/AppCoreTest.h"

TEST_F(AppCoreTest, AnalyticsDropsAbsentValuesAndAddsTheActionName) {
    auto& root = engine::SceneObject::Create("App");
    auto& analytics = root.AddComponent<LudraAnalyticsManager>();
    LudraAnalyticsManager::Params params{
        {"section", std::string("Dailypoll")}, {"gameId", int64_t{7}}, {"gone", std::nullopt}};
    analytics.SendEventLGS("Main", "open", params);
    analytics.SendEventLGS("Main", std::nullopt, params, true);
    ASSERT_EQ(events.size(), 2u);
    // Three remain: section, gameId and the added actionName; the absent "gone" is dropped.
    EXPECT_EQ(events[0].parameters.size(), 3u);
    EXPECT_EQ(EventCount("Main", "open"), 1);
    // Without an action there must be no actionName entry at all, not an empty one.
    for (const auto& [key, value] : events[1].parameters) EXPECT_NE(key, "actionName");
    EXPECT_EQ(params.size(), 3u);  // the caller's map is unchanged
    // The parameters are logged in key order. The second event can't match this text, as it has no
    // actionName.
    EXPECT_EQ(log().Count("LA event : Main\nParameters: actionName : open\nParameters: gameId : 7\n"
                          "Parameters: section : Dailypoll\n"),
              1);
    EXPECT_EQ(log().Count("gone"), 0);
}
