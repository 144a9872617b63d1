// The icon catalogue: look-ups by list and exact name, one catalogue per run.
#include <memory>

#include "app/startup/IconList.h"
#include "support/EngineTest.h"

TEST(IconCatalogue, LooksUpByListAndExactName) {
    testing_support::Harness harness;
    auto& obj = engine::SceneObject::Create("Icons");
    auto& icons = obj.AddComponent<IconList>();
    // Two names that differ only in case, the first without a picture: an entry is found by its
    // name even when its sprite is null.
    icons.topicList = {{"star", nullptr}, {"Star", std::make_shared<engine::media::Sprite>()}};
    EXPECT_TRUE(icons.GetSprite("Star", "TopicIcon"));
    EXPECT_FALSE(icons.GetSprite("STAR", "TopicIcon"));
    EXPECT_FALSE(icons.GetSprite("star", "topicicon"));
    EXPECT_EQ(icons.GetSprite("star", "TopicIcon")->imgname, "star");
    // A second list does not outlive its creation: its handle reads empty and Instance stays with
    // the first.
    engine::Handle<IconList> second(&engine::SceneObject::Create("Icons2").AddComponent<IconList>());
    EXPECT_FALSE(second);
    EXPECT_EQ(IconList::Instance.Get(), &icons);
}
