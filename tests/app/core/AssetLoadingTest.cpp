// The start-up assets: created once loaded, the landing pictures dressed from the icon catalogue,
// and a failed load retried before the no-connection screen.
#include <cmath>
#include <memory>

#include "AppCoreTest.h"
#include "app/core/AddressableManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/IconList.h"
#include "engine/core/Time.h"
#include "engine/ui/Builder.h"

namespace {

class Assets : public AppCoreTest {
  protected:
    void Build(int failuresFirst) {
        failures = failuresFirst;
        AddressableManager::loadAsset = [this](std::string key) -> engine::Task<AddressableManager::Loaded> {
            loads.push_back(std::round(engine::Time::unscaledTime * 10) / 10);
            if (failures-- > 0) co_return AddressableManager::Loaded{false, "catalogue down", nullptr};
            co_return AddressableManager::Loaded{
                true, "", [key](engine::SceneObject& parent) { return &parent.CreateChild(key); }};
        };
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
        AddressableManager::loadAsset = nullptr;
        AppCoreTest::TearDown();
    }

    int failures = 0;
    std::vector<double> loads;
    LandingManager* landing = nullptr;
    IconList* icons = nullptr;
    AddressableManager* assets = nullptr;
};

}  // namespace

TEST_F(Assets, LoadedAssetsAreCreatedInOrderAndDressed) {
    Build(0);
    auto sprite = std::make_shared<engine::media::Sprite>();
    icons->landingIcons.push_back({"pairIcons", sprite});
    RunFor(1);
    EXPECT_TRUE(assets->isLoaded);
    auto* first = assets->object().Find("PairingScreen");
    auto* second = assets->object().Find("Popups");
    ASSERT_TRUE(first && second);
    EXPECT_LT(first->GetSiblingIndex(), second->GetSiblingIndex());
    EXPECT_EQ(landing->pairIcons->sprite.get(), sprite.get());
    EXPECT_EQ(log().Count("Load addressable Elapsed time: "), 1);
}

TEST_F(Assets, SecondRunReusesTheLoadedAssets) {
    Build(0);
    RunFor(1);
    ASSERT_EQ(loads.size(), 2u);
    assets->LoadAddressable();
    RunFor(1);
    EXPECT_EQ(loads.size(), 2u);
    EXPECT_EQ(log().Count("Reusing already loaded addressable at index 1"), 1);
    EXPECT_EQ(log().Count("LGS Addressable Loaded Success and have user: False"), 1);
    int popups = 0;
    for (auto& child : assets->object().children()) popups += child->name() == "Popups";
    EXPECT_EQ(popups, 2);
}

TEST_F(Assets, FailedAssetIsRetriedThenShowsNoConnection) {
    Build(100);
    RunFor(30);
    ASSERT_EQ(loads.size(), 4u);
    EXPECT_EQ(loads[3] - loads[0], 14);
    EXPECT_FALSE(assets->isLoaded);
    EXPECT_TRUE(landing->noConnectionShown);
    EXPECT_EQ(log().Count("LGS Failed to load addressable object!", engine::LogLevel::Error), 4);
}

TEST_F(Assets, AssetThatLoadsOnARetryCompletesStartUp) {
    Build(2);
    RunFor(30);
    EXPECT_TRUE(assets->isLoaded);
    EXPECT_FALSE(landing->noConnectionShown);
}

TEST(IconCatalogue, LooksUpByListAndExactName) {
    testing_support::Harness harness;
    auto& obj = engine::SceneObject::Create("Icons");
    auto& icons = obj.AddComponent<IconList>();
    icons.topicList = {{"star", nullptr}, {"Star", std::make_shared<engine::media::Sprite>()}};
    EXPECT_TRUE(icons.GetSprite("Star", "TopicIcon"));
    EXPECT_FALSE(icons.GetSprite("STAR", "TopicIcon"));
    EXPECT_FALSE(icons.GetSprite("star", "topicicon"));
    EXPECT_EQ(icons.GetSprite("star", "TopicIcon")->imgname, "star");
    engine::Handle<IconList> second(&engine::SceneObject::Create("Icons2").AddComponent<IconList>());
    EXPECT_FALSE(second);
    EXPECT_EQ(IconList::Instance.Get(), &icons);
}
