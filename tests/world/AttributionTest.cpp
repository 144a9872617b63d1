// The attribution client against the world's stand-in: events wait until the client starts,
// leave in order with the common parameters, and a failed send keeps them for the next flush.
#include "engine/device/Device.h"
#include "engine/net/CurlHttpClient.h"
#include "engine/services/AttributionClient.h"
#include "engine/settings/Settings.h"
#include "support/WorldTest.h"
#include "world/services/AttributionSink.h"

namespace {

using engine::services::AttributionClient;

// The tracking status and the settings overrides are process-wide, while clients are made per test
// and share the one HTTP client held here.
class Attribution : public testing_support::WorldTest<> {
  protected:
    void SetUp() override {
        WorldTest::SetUp();
        http = std::make_shared<engine::net::CurlHttpClient>();
        engine::Settings::Override("device.model", "Test Phone 7");
        engine::Settings::Override("device.systemName", "TestOS 17.2");
    }
    // Puts the process-wide state back. The first test expects a tracking status of -1 before it
    // sets one, so a status left over from another test would break it. The base class goes last,
    // after the HTTP client has been let go.
    void TearDown() override {
        AttributionClient::SetTrackingStatus(AttributionClient::kNoConsentQuestion);
        engine::Settings::ResetToDefaults();
        http.reset();
        WorldTest::TearDown();
    }
    // The default token is read from the settings at the time of the call. Passing another one
    // gives a client whose events the service refuses.
    AttributionClient Client(std::string appToken = engine::Settings::GetText("attribution.appToken")) {
        return AttributionClient(BaseUrl() + "/attribution", std::move(appToken), http);
    }
    std::vector<world::AttributionRecord> Stored() { return world().Get<world::AttributionSink>()->Events(); }

    std::shared_ptr<engine::net::HttpClient> http;
};

// Follows two events through the queue: held before the start, sent in order after it, with a
// third tracked while the client is already running.
TEST_F(Attribution, EventsWaitUntilStartedThenLeaveInOrderWithTheCommonParameters) {
    EXPECT_EQ(AttributionClient::TrackingStatus(), -1) << "no consent question on this platform";
    AttributionClient client = Client();
    client.TrackEvent("ap1st0");
    client.TrackEvent("ob1st0");
    EXPECT_EQ(Await(client.Flush()).sent, 0u) << "not started: kept";
    // Gives a client that sends by itself a second in which to do so; an immediate check would
    // miss it.
    RunFor(1);
    EXPECT_EQ(client.queued(), 2u);
    EXPECT_TRUE(Stored().empty());

    // Set only after both events were tracked, yet the first stored event must carry 3. The status
    // therefore may not be fixed at the moment of tracking.
    AttributionClient::SetTrackingStatus(3);
    client.Start();
    ASSERT_TRUE(RunUntil([&] { return Stored().size() == 2; }));
    client.TrackEvent("fb3pr0");
    // Waits for the send to end as well as for the queue to empty, so the count below is read when
    // nothing is under way.
    ASSERT_TRUE(RunUntil([&] { return !client.sending() && client.queued() == 0; }));
    ASSERT_EQ(Stored().size(), 3u) << "once started, an event goes at once";

    auto events = Stored();
    std::vector<std::string> tokens;
    for (auto& e : events) tokens.push_back(e.eventToken);
    EXPECT_EQ(tokens, (std::vector<std::string>{"ap1st0", "ob1st0", "fb3pr0"}));
    const auto& first = events[0].event;
    EXPECT_EQ(first["deviceModel"], "Test Phone 7");
    EXPECT_EQ(first["systemName"], "TestOS 17.2");
    EXPECT_EQ(first["trackingStatus"], 3);
    // Ten characters of date, the T, eight of time and the Z make 20; fractions of a second or a
    // numeric offset would change the length.
    EXPECT_EQ(first["createdAt"].get<std::string>().size(), 20u) << first.dump();  // 2026-12-27T16:20:05Z
    EXPECT_FALSE(first.contains("appToken")) << "the app's token is checked, not kept";
}

TEST_F(Attribution, AFailedSendKeepsTheEventAndARefusedOneIsDropped) {
    AttributionClient client = Client();
    client.Start();
    // One failure only: the send after TrackEvent uses it up, so the flush further down gets
    // through.
    world().InjectFault("/attribution", {world::Fault::Kind::Fail, 1});
    client.TrackEvent("gm1qz0");
    ASSERT_TRUE(RunUntil([&] { return !client.sending(); }));
    EXPECT_EQ(client.queued(), 1u) << "the send met the fault: the event stays";
    EXPECT_TRUE(Stored().empty());
    auto again = Await(client.Flush());
    EXPECT_TRUE(again.status.ok) << again.status.error;
    EXPECT_EQ(again.sent, 1u);
    EXPECT_EQ(Stored().size(), 1u);
    EXPECT_EQ(client.dropped(), 0u);

    // Malformed tokens and a wrong app token are refused for good; what follows still goes.
    client.TrackEvent("NOT-A-TOKEN");
    // Queued behind the malformed one, so its arrival shows that a refusal removes just the
    // refused event and does not block the queue.
    client.TrackEvent("gm2gm0");
    ASSERT_TRUE(RunUntil([&] { return client.queued() == 0; }));
    AttributionClient stranger = Client("someone-else");
    stranger.Start();
    stranger.TrackEvent("gm2gm0");
    // An empty queue does not tell sent from refused; the dropped counts below do.
    ASSERT_TRUE(RunUntil([&] { return stranger.queued() == 0; }));
    EXPECT_EQ(client.dropped(), 1u);
    EXPECT_EQ(stranger.dropped(), 1u);
    auto events = Stored();
    // The retried event and the one behind the malformed token. The stranger sent the same token
    // as the latter, so a third record would mean its app token was accepted.
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1].eventToken, "gm2gm0");

    // An unreachable service keeps everything.
    AttributionClient offline("http://127.0.0.1:1/attribution", "x", http);
    offline.Start();
    offline.TrackEvent("ab12cd");
    ASSERT_TRUE(RunUntil([&] { return !offline.sending(); }));
    EXPECT_FALSE(Await(offline.Flush()).status.ok);
    // Still one after two failed attempts: a failed connection must not be counted as a refusal.
    EXPECT_EQ(offline.queued(), 1u);
}

TEST_F(Attribution, TheDeviceSaysWhatItIsUnlessTheSettingsFixIt) {
    EXPECT_EQ(engine::device::Device::ModelName(), "Test Phone 7");
    EXPECT_EQ(engine::device::Device::SystemName(), "TestOS 17.2");
    // Removes the overrides made in SetUp, so the answers from here on come from the device itself
    // and can only be checked for being present and different.
    engine::Settings::ResetToDefaults();
    EXPECT_FALSE(engine::device::Device::ModelName().empty());
    EXPECT_NE(engine::device::Device::ModelName(), "Test Phone 7");
    EXPECT_FALSE(engine::device::Device::SystemName().empty());
}

}  // namespace
