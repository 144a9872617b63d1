// Opening a game by id, against a scripted transport.
#include "support/app/core/StoreSceneTest.h"

using engine::net::HttpMethod;
using engine::net::HttpResult;

// The store's own scene is left without a call to Pair(), so GoToGame has to stop before its first
// request: the pairing sheet opens, one log line is written and no game reaches the packs page.
TEST_F(StoreScene, UnpairedOpeningCallsNoServiceAndOpensPairing) {
    store->GoToGame(7, false);
    RunFor(0.5);
    EXPECT_TRUE(http->Requests().empty());
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_EQ(log().Count("Categories no partner, can't playing the game"), 1);
    EXPECT_FALSE(packs->openedGame);
}

TEST_F(StoreScene, OpeningTheFeaturedGameBuildsItsDescriptor) {
    Pair();
    home->targetID = 7;
    // The two answers form a chain. The game's subCategory, 40, gives the path of the second
    // request, and that answer supplies the icon and title of the descriptor, while type 3 from
    // the first becomes "Quiz".
    http->Queue(
        HttpMethod::Get, "/game/get/7",
        HttpResult::Answer(200, R"({"id":7,"type":3,"subCategory":40,"content":[{"English":"Q1"}]})"));
    http->Queue(HttpMethod::Get, "/subcategory/get/40",
                HttpResult::Answer(200, R"({"id":40,"title_loc":{"English":"Fun"},"iconName":"star"})"));
    store->GoToGame(7, true);
    EXPECT_EQ(EventCount("featured", "open"), 1);
    EXPECT_TRUE(waiting->IsShowing());
    ASSERT_TRUE(RunUntil([&] { return packs->openedGame.has_value(); }));
    const auto& game = *packs->openedGame;
    EXPECT_EQ(game.id, 7);
    EXPECT_EQ(game.mainCat, 40);
    EXPECT_EQ(game.type.value_or(""), "Quiz");
    EXPECT_EQ(game.icon.value_or(""), "star");
    EXPECT_EQ(GlobalDataStore::GetLoc(game.title_loc, "English"), "Fun");
    EXPECT_TRUE(packs->openedAsReplay);
}

TEST_F(StoreScene, OnlyTheFeaturedGameSendsTheFeaturedEventEvenWhenItsFetchFails) {
    Pair();
    // One failing answer serves the path prefix, so the fetches of games 7 and 8 both fail.
    http->Always(HttpMethod::Get, "/game/get/", HttpResult::Answer(500, "down"));
    struct Case {
        int featured;
        int opened;
        int sent;
    };
    // The event depends on the opened id being equal to targetID: 7 and 7 send one, while 8 and 7
    // or 7 and 8 send none.
    for (auto [featured, opened, sent] : {Case{7, 7, 1}, Case{8, 7, 0}, Case{7, 8, 0}}) {
        SCOPED_TRACE(testing::Message() << featured << " " << opened);
        events.clear();
        home->targetID = featured;
        store->GoToGame(opened, false);
        // Sent before the fetch, so a failed fetch does not hold it back.
        EXPECT_EQ(EventCount("featured", "open"), sent);
        RunFor(1);
        EXPECT_EQ(EventCount("featured", "open"), sent);
        EXPECT_FALSE(packs->openedGame);
        EXPECT_FALSE(waiting->IsShowing());
    }
}
