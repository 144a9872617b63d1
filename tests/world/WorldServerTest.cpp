/*
 * Starts a world on a loopback port and talks to it over real HTTP: once with the admin interface
 * switched on to inject a fault, once with default options to see that the admin path answers 404.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include "world/World.h"

namespace {

TEST(WorldServer, ListensOnLoopbackAndInjectsFaultsThroughTheAdminInterface) {
    world::WorldOptions opts;
    opts.admin = true;
    auto w = world::MakeWorld(opts);
    int port = w->Start();
    ASSERT_GT(port, 0);
    EXPECT_EQ(w->BaseUrl(), "http://127.0.0.1:" + std::to_string(port));

    httplib::Client c("127.0.0.1", port);
    auto unknown = c.Get("/nothing-here");
    ASSERT_TRUE(unknown);
    EXPECT_EQ(unknown->status, 404);

    // The fault names "/nothing" while the requests ask for "/nothing-here", so the test also
    // relies on the path matching as a prefix or looser. Count 1 makes it wear off after one
    // answer.
    auto set =
        c.Post("/admin/fault", R"({"path":"/nothing","kind":"garbage","count":1})", "application/json");
    ASSERT_TRUE(set);
    EXPECT_EQ(set->status, 200);
    auto garbage = c.Get("/nothing-here");
    ASSERT_TRUE(garbage);
    EXPECT_EQ(garbage->status, 200);
    EXPECT_EQ(garbage->body, "<html>not json");
    auto after = c.Get("/nothing-here");
    EXPECT_EQ(after->status, 404);  // only the next request was touched

    auto bad = c.Post("/admin/fault", "{", "application/json");
    EXPECT_EQ(bad->status, 400);
    w->Stop();
}

TEST(WorldServer, AdminInterfaceIsOffByDefault) {
    auto w = world::MakeWorld({});
    int port = w->Start();
    httplib::Client c("127.0.0.1", port);
    auto r = c.Post("/admin/reset", "", "application/json");
    ASSERT_TRUE(r);
    EXPECT_EQ(r->status, 404);
}

}  // namespace
