// The app's attribution events reach the world's stand-in under the tokens its settings give.
#include "support/app/core/AppCoreTest.h"
#include "app/core/AppSettings.h"
#include "app/core/OnlineClients.h"
#include "support/WorldTest.h"
#include "world/services/AttributionSink.h"

namespace {

// Sends two attribution events through the app's static client, waits until the world's sink holds
// them, and then waits until the client has nothing in flight and nothing queued.
class AttributionWorld : public testing_support::SharedWorldTest<AppCoreTest> {};

TEST_F(AttributionWorld, AnEventByItsRoleIsSentUnderTheTokenTheSettingsGive) {
    OnlineClients::TrackAttribution("PairingComplete");
    OnlineClients::TrackAttribution("DailyPollAnswered");
    auto* sink = world().Get<world::AttributionSink>();
    ASSERT_TRUE(RunUntil([&] { return sink->Events().size() >= 2; }, 10));
    auto events = sink->Events();
    // Indexing from the end tolerates earlier events in the sink, and the wait for two events
    // keeps size() - 2 from wrapping below zero.
    EXPECT_EQ(events[events.size() - 2].eventToken, AppSettings::AttributionToken("PairingComplete"));
    EXPECT_EQ(events.back().eventToken, AppSettings::AttributionToken("DailyPollAnswered"));
    auto& client = OnlineClients::Attribution();
    EXPECT_TRUE(RunUntil([&] { return !client.sending() && client.queued() == 0; }, 10));
}

}  // namespace
