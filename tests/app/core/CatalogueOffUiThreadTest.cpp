// Ten times the game catalogue, served from a loopback server: the records arrive finished, and
// no frame of the UI thread while it travels costs more than a small part of what decoding it
// there would (both measured as the UI thread's own processor time, so a loaded machine slows
// neither).
#include <httplib.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/app/core/AppCoreTest.h"
#include "app/core/HttpUtility.h"
#include "app/core/VelmorClass.h"
#include "engine/json/Json.h"
#include "world/World.h"

namespace {

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

// The world's catalogue answer with every game listed ten times.
std::string TenTimesTheCatalogue(size_t& games) {
    auto w = world::MakeWorld(world::WorldOptions{});
    int port = w->Start();
    httplib::Client c("127.0.0.1", port);
    auto r = c.Get("/velmor/game/get/all");
    w->Stop();
    if (!r || r->status != 200) return {};
    auto one = engine::json::Value::parse(r->body);
    auto ten = engine::json::Value::array();
    for (int i = 0; i < 10; ++i)
        for (const auto& g : one) ten.push_back(g);
    games = ten.size();
    return ten.dump();
}

using CatalogueOffUiThread = AppCoreTest;

TEST_F(CatalogueOffUiThread, TenTimesTheCatalogueArrivesFinishedWithoutHoldingUpAFrame) {
    size_t games = 0;
    const std::string body = TenTimesTheCatalogue(games);
    ASSERT_GT(games, 100u);

    httplib::Server server;
    server.Get("/game/get/all", [&](const httplib::Request&, httplib::Response& res) {
        res.set_content(body, "application/json");
    });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread serving([&] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));

    // What the UI thread would spend reading the records itself.
    double t0 = ThreadMs();
    auto here = engine::json::FromJson<std::vector<VelmorClass::Vl_Game>>(body);
    const double decodeHere = ThreadMs() - t0;
    ASSERT_TRUE(here.Ok() && here.value);

    using Games = std::vector<VelmorClass::Vl_Game>;
    auto task = HttpUtility::GetAsync<Games>("http://127.0.0.1:" + std::to_string(port) + "/game/get/all");
    double longestFrame = 0, last = ThreadMs();
    bool done = RunUntil(
        [&] {
            double now = ThreadMs();
            longestFrame = std::max(longestFrame, now - last);
            last = now;
            return task.IsDone();
        },
        30);
    server.stop();
    serving.join();
    ASSERT_TRUE(done);
    const auto& answer = task.Result();
    ASSERT_TRUE(answer.Success && answer.Payload);
    EXPECT_EQ(answer.Payload->size(), games);
    EXPECT_EQ(answer.Payload->back().id, here.value->back().id);
    EXPECT_LT(longestFrame, decodeHere / 4) << "decoding here takes " << decodeHere << " ms";
}

}  // namespace
