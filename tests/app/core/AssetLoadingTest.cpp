// The start-up assets: created once loaded, the landing pictures dressed from the icon catalogue,
// and a failed load retried before the no-connection screen.
#include <cmath>
#include <map>
#include <memory>

#include "support/app/core/AppCoreTest.h"
#include "app/chat/ChatManager.h"
#include "app/core/AddressableManager.h"
#include "app/games/MakingGameManager.h"
#include "app/home/WaitingManager.h"
#include "app/kit/IconList.h"
#include "engine/core/Time.h"
#include "engine/ui/Builder.h"

namespace {

// Replaces the asset loader with a coroutine that can fail or wait on demand and notes when each
// load began. Build only sets the scene up; loading starts once a test runs time, so tests can
// still change the components in between.
class Assets : public AppCoreTest {
  protected:
    // Each load fails while `failuresFirst` lasts; an asset named in `delaysMs` takes that long.
    void Build(int failuresFirst, std::map<std::string, int> delaysMs = {}) {
        failures = failuresFirst;
        delays = std::move(delaysMs);
        // The coroutine reaches the fixture through the stored lambda, so the lambda must stay in
        // place while a load is waiting. The key is taken by value because it is used again after
        // the delay.
        AddressableManager::loadAsset = [this](std::string key) -> engine::Task<AddressableManager::Loaded> {
            // Rounded to tenths of a second, so small frame-time differences don't upset the
            // comparisons.
            loads.push_back(std::round(engine::Time::unscaledTime * 10) / 10);
            // Counts calls over all assets, not per asset: starting from 2, the first two loads
            // fail and the third succeeds.
            if (failures-- > 0) co_return AddressableManager::Loaded{false, "catalogue down", nullptr};
            if (delays.count(key)) co_await engine::Delay(delays[key]);
            // The returned function runs after the coroutine has ended, so it keeps its own copy
            // of the key.
            co_return AddressableManager::Loaded{
                true, "", [key](engine::SceneObject& parent) { return &parent.CreateChild(key); }};
        };
        // Answers the config fetch at once, so it adds no waiting time to the measured start-up.
        EconomyServices::client.fetchConfig = [](std::string) -> engine::Task<EconomyServices::Fetch> {
            co_return EconomyServices::Fetch{true, "", R"({"Build":1})"};
        };
        auto& root = engine::SceneObject::Create("App");
        landing = &root.AddComponent<LandingManager>();
        root.AddComponent<WaitingManager>();
        icons = &root.AddComponent<IconList>();
        assets = &root.AddComponent<AddressableManager>();
        assets->assetReference = {"PairingScreen", "Popups"};
        root.AddComponent<EconomyServices>();
        landing->pairIcons = engine::ui::Image(root, "PairIcon");
    }
    void TearDown() override {
        // The loader is static and captures this fixture, so it must be cleared before the fixture
        // goes.
        AddressableManager::loadAsset = nullptr;
        AppCoreTest::TearDown();
    }

    int failures = 0;
    std::map<std::string, int> delays;
    std::vector<double> loads;
    LandingManager* landing = nullptr;
    IconList* icons = nullptr;
    AddressableManager* assets = nullptr;
};

}  // namespace

TEST_F(Assets, LoadedAssetsAreCreatedAndEveryStartUpPictureIsDressed) {
    Build(0);
    auto& root = assets->object();
    landing->shareCode = engine::ui::Image(root, "ShareCode");
    landing->pairingPopupHearts = {engine::ui::Image(root, "Hearts1"), engine::ui::Image(root, "Hearts2")};
    landing->pairedPopupHearts = {engine::ui::Image(root, "Paired1")};
    auto& chat = root.CreateChild("ChatPage").AddComponent<ChatManager>();
    chat.inChateSticker = engine::ui::Image(chat.object(), "Sticker");
    auto& game = root.CreateChild("GameScreen").AddComponent<MakingGameManager>();
    game.backGround = engine::ui::Image(game.object(), "Background");
    std::map<std::string, std::shared_ptr<engine::media::Sprite>> sprites;
    // Each name gets a sprite of its own, so comparing pointers shows exactly which entry dressed
    // a picture. The names are catalogue keys and can differ from the fields: "quizBG" dresses
    // backGround.
    for (const char* name :
         {"pairIcons", "shareCode", "pairingPopupHearts", "pairedPopupHearts", "inChatSticker", "quizBG"}) {
        sprites[name] = std::make_shared<engine::media::Sprite>();
        icons->landingIcons.push_back({name, sprites[name]});
    }
    RunFor(1);
    EXPECT_TRUE(assets->isLoaded);
    auto* first = root.Find("PairingScreen");
    auto* second = root.Find("Popups");
    ASSERT_TRUE(first && second);
    // With no delays, the objects are created in the order of assetReference.
    EXPECT_LT(first->GetSiblingIndex(), second->GetSiblingIndex());
    struct Dressed {
        engine::Image* image;
        const char* sprite;
    };
    // Both pairing hearts expect the same sprite, as one catalogue entry dresses the whole list.
    for (auto [image, name] :
         {Dressed{landing->pairIcons.Get(), "pairIcons"}, Dressed{landing->shareCode.Get(), "shareCode"},
          Dressed{landing->pairingPopupHearts[0].Get(), "pairingPopupHearts"},
          Dressed{landing->pairingPopupHearts[1].Get(), "pairingPopupHearts"},
          Dressed{landing->pairedPopupHearts[0].Get(), "pairedPopupHearts"},
          Dressed{chat.inChateSticker.Get(), "inChatSticker"}, Dressed{game.backGround.Get(), "quizBG"}}) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->sprite.get(), sprites[name].get());
    }
    // The time is logged once for the whole run, not for each asset.
    EXPECT_EQ(log().Count("Load addressable Elapsed time: "), 1);
}

TEST_F(Assets, AssetsLoadTogetherAndEachIsCreatedWhenItArrives) {
    Build(0, {{"PairingScreen", 3000}, {"Popups", 1000}});
    RunFor(1.5);
    // Two loads with the same start time: the second didn't wait for the first to finish.
    EXPECT_EQ(loads, (std::vector<double>{loads[0], loads[0]}));
    EXPECT_TRUE(assets->object().Find("Popups"));
    EXPECT_FALSE(assets->object().Find("PairingScreen"));
    EXPECT_FALSE(assets->isLoaded);
    // Start-up waits for the slowest asset (3 s), not for the sum (4 s).
    RunFor(1.7);
    // 3.2 s have passed in total, just beyond the 3 s of the slower asset.
    EXPECT_TRUE(assets->isLoaded);
    auto* slow = assets->object().Find("PairingScreen");
    auto* quick = assets->object().Find("Popups");
    ASSERT_TRUE(slow && quick);
    // Objects are created on arrival, so Popups comes first although it is listed second.
    EXPECT_LT(quick->GetSiblingIndex(), slow->GetSiblingIndex());
    EXPECT_EQ(log().Count("[App Steps] Addressable loaded"), 2);
    EXPECT_EQ(log().Count("Load addressable Elapsed time: "), 1);
}

TEST_F(Assets, SecondRunReusesTheLoadedAssets) {
    Build(0);
    RunFor(1);
    ASSERT_EQ(loads.size(), 2u);
    assets->LoadAddressable();
    RunFor(1);
    // Loading is reused but creation isn't: no new load is noted, yet the count below finds a
    // second Popups object.
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(log().Count("Reusing already loaded addressable at index 1"), 1);
    EXPECT_EQ(log().Count("LGS Addressable Loaded Success and have user: False"), 1);
    int popups = 0;
    for (auto& child : assets->object().children()) popups += child->name() == "Popups";
    EXPECT_EQ(popups, 2);
}

TEST_F(Assets, FailedAssetIsRetriedThenShowsNoConnection) {
    // More failures than there are attempts, so no load can succeed.
    Build(100);
    assets->assetReference = {"PairingScreen"};
    RunFor(30);
    // One first attempt and three retries, spread over 14 s, before the no-connection screen
    // appears.
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[3] - loads[0], 14);
    EXPECT_FALSE(assets->isLoaded);
    EXPECT_TRUE(landing->noConnectionShown);
    EXPECT_EQ(log().Count("LGS Failed to load addressable object!", engine::LogLevel::Error), 4);
}

TEST_F(Assets, AssetThatLoadsOnARetryCompletesStartUp) {
    // The two assets start together and share the counter, so each fails its first load and
    // succeeds on the next.
    Build(2);
    RunFor(30);
    EXPECT_TRUE(assets->isLoaded);
    EXPECT_FALSE(landing->noConnectionShown);
}
