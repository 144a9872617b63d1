// The icon catalogue: look-ups by list and exact name, one catalogue per run.
#include <memory>
#include <vector>

#include "app/kit/IconList.h"
#include "support/EngineTest.h"

TEST(IconCatalogue, LooksUpByListAndExactName) {
    testing_support::Harness harness;
    auto& obj = engine::SceneObject::Create("Icons");
    auto& icons = obj.AddComponent<IconList>();
    // The two names differ only in case, and "star" has no sprite. It must still be found, because
    // a look-up returns the entry and not the picture inside it.
    icons.topicList = {{"star", nullptr}, {"Star", std::make_shared<engine::media::Sprite>()}};
    EXPECT_TRUE(icons.GetSprite("Star", "TopicIcon"));
    EXPECT_FALSE(icons.GetSprite("STAR", "TopicIcon"));
    // The list's name is matched by exact case too, so a wrong one finds nothing even when the
    // icon exists.
    EXPECT_FALSE(icons.GetSprite("star", "topicicon"));
    EXPECT_EQ(icons.GetSprite("star", "TopicIcon")->imgname, "star");
    // A second catalogue added while the first is alive does not survive: its handle is empty at
    // once, and Instance still points to the first.
    engine::Handle<IconList> second(&engine::SceneObject::Create("Icons2").AddComponent<IconList>());
    EXPECT_FALSE(second);
    EXPECT_EQ(IconList::Instance.Get(), &icons);
}

TEST(IconCatalogue, EachTypeTextNamesItsOwnListAndTheFirstOfTwoNamesWins) {
    testing_support::Harness harness;
    auto& icons = engine::SceneObject::Create("Icons").AddComponent<IconList>();
    auto first = std::make_shared<engine::media::Sprite>(), second = std::make_shared<engine::media::Sprite>();
    struct Case {
        const char* type;
        std::vector<IconList::IconListClass>* list;
    };
    // Each type text is paired with the address of its vector, so the loop can fill one list and
    // query through all six names.
    const std::vector<Case> lists = {{"PackIcon", &icons.packList},       {"PackBG", &icons.packBGList},
                                     {"TopicIcon", &icons.topicList},     {"MainBGIcon", &icons.mainCatBGList},
                                     {"LandingSlider", &icons.landingSlider}, {"LandingIcons", &icons.landingIcons}};
    for (const auto& c : lists) {
        SCOPED_TRACE(c.type);
        *c.list = {{"same", first}, {"same", second}, {c.type, first}};
        // Both entries are called "same" but hold different sprites, so comparing the pointer
        // tells which of them was returned.
        EXPECT_EQ(icons.GetSprite("same", c.type)->icon, first);
        EXPECT_FALSE(icons.GetSprite("", c.type));
        EXPECT_FALSE(icons.GetSprite("missing", c.type));
        // A name only one list holds is found only through that list's type text.
        for (const auto& other : lists) EXPECT_EQ(icons.GetSprite(c.type, other.type).has_value(), other.list == c.list);
        // Emptied so that "same" and the type's own name cannot be found here while the next list
        // is tested.
        c.list->clear();
    }
    EXPECT_FALSE(icons.GetSprite("same", "packicon"));
    EXPECT_FALSE(icons.GetSprite("same", ""));
}

TEST(IconCatalogue, AReloadedScenesCatalogueTakesThePlaceOfTheDestroyedOne) {
    testing_support::Harness harness;
    // The builder runs for the first build and again on reload, so each scene creates its own
    // catalogue.
    harness.scene().SetBuilder([](engine::Scene&) { engine::SceneObject::Create("Icons").AddComponent<IconList>(); });
    harness.scene().Build();
    auto* before = IconList::Instance.Get();
    ASSERT_TRUE(before);
    harness.scene().Reload();
    harness.Step();
    // The rule that the first one wins must not hold on to a destroyed catalogue. The new one has
    // to register, or Instance would be empty after the reload.
    ASSERT_TRUE(IconList::Instance.Get());
    EXPECT_EQ(IconList::Instance->object().Path(), "Icons");
    EXPECT_EQ(harness.scene().reloadCount(), 1);
}
