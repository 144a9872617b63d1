// The home tab as a person sees it: its sections one under the other above the bar, the streak
// and couple-level chips keeping together as the streak grows, and the topic pictures on today's
// plan and the featured card.
#include "support/app/home/HomeTabFixture.h"
#include "app/home/UIManager.h"
#include "app/kit/IconList.h"
#include "app/kit/Pictures.h"
#include "app/kit/Theme.h"
#include "app/kit/TodoItem.h"
#include "engine/storage/Prefs.h"

namespace {

// Fills the icon list on top of the base fixture's setup and before any test opens the page, so
// that the topic pictures can be looked up when the page asks for them. The tests then measure the
// built page in world units.
class HomeLook : public HomeTabFixture {
  protected:
    void SetUp() override {
        HomeTabFixture::SetUp();
        auto& icons = engine::SceneObject::Create("IconList").AddComponent<IconList>();
        // Fill answers with an error text, empty on success. A failure here is fatal, so the test
        // body does not run against an empty list.
        ASSERT_EQ(icons.Fill(Pictures::Art(), Pictures::ContentFolder() + "/art/catalogue.json"), "");
        Step();
    }
    // A path that is not found fails the test but gives back an empty rectangle, so the remaining
    // sections are still checked and no null is followed.
    engine::Rect World(const char* path) {
        auto* object = ui->HomePageObject()->Find(path);
        EXPECT_TRUE(object) << path;
        return object ? object->Rect().WorldRect() : engine::Rect{};
    }
};

TEST_F(HomeLook, TheSectionsStandOneUnderTheOtherAboveTheBar) {
    SignIn();
    StartHome();
    // World y is 0 at the middle of the screen and grows upwards: at a height of 2000 with a safe
    // area of 100, the first section may reach up to 900.
    const float top = engine::Screen::height / 2 - Theme::topSafeArea;
    const float barTop = -engine::Screen::height / 2 + Theme::bottomBarHeight + Theme::bottomSafeArea;
    float above = top;
    for (const char* section : {"Header", "TodayHeader", "TodayPlan", "PartnerWaiting", "FeaturedTitle",
                                "FeaturedGame", "MenuNotifications"}) {
        SCOPED_TRACE(section);
        const auto rect = World(section);
        EXPECT_LE(rect.yMax(), above) << "overlaps the section above it";
        EXPECT_GE(rect.yMin(), barTop) << "runs under the bottom bar";
        // The side margins allow half a unit for rounding. The vertical checks allow none, though
        // sections may touch.
        EXPECT_GE(rect.xMin(), -engine::Screen::width / 2 + Theme::pageMargin - 0.5f);
        EXPECT_LE(rect.xMax(), engine::Screen::width / 2 - Theme::pageMargin + 0.5f);
        above = rect.yMin();
    }
}

TEST_F(HomeLook, TheCoupleLevelChipStaysBesideTheStreakBadgeAsItGrows) {
    SignIn();
    StartHome();
    // One, two and three digits widen the badge. Its right edge is fixed, so it grows to the left
    // and the chip has to move along.
    for (int streak : {7, 42, 365}) {
        SCOPED_TRACE(streak);
        engine::Prefs::SetInt(PrefKeys::StreakCount, streak);
        home->updateSteak();
        Step();
        const auto badge = World("TodayHeader/Chips/StreakBadge");
        const auto level = World("TodayHeader/Chips/CoupleLevel");
        EXPECT_NEAR(badge.xMax(), engine::Screen::width / 2 - Theme::pageMargin, 0.5f) << "the badge ends the row";
        EXPECT_NEAR(badge.xMin() - level.xMax(), Theme::space2, 0.5f) << "the chip follows the badge";
    }
}

TEST_F(HomeLook, ThePlanItemsAndTheFeaturedCardShowTheirTopicPictures) {
    SignIn();
    // True when any link is missing: the holder, its "Icon" child, the image or the sprite.
    auto placeholder = [](engine::SceneObject* holder) {
        auto* icon = holder ? holder->Find("Icon") : nullptr;
        auto* image = icon ? icon->GetComponent<engine::Image>() : nullptr;
        return !image || !image->sprite;
    };
    OpenHome();
    EXPECT_TRUE(placeholder(home->planDialyCheckIn.Get())) << "no topic yet";
    EXPECT_TRUE(placeholder(&home->targetGameBtn->object()));
    // Opening the page alone brings no topic. The pictures come with this call and the answers
    // that Settle waits for.
    home->InitHomePage(false);
    Settle();
    // Topic 21 (heart-to-heart talks) is today's topic and the featured quiz's.
    const auto heart = IconList::Instance->GetSprite("topicHeartToHeart", "TopicIcon")->icon;
    const auto poll = IconList::Instance->GetSprite("dailyPoll", "TopicIcon")->icon;
    struct Case {
        const char* what;
        engine::SceneObject* holder;
        std::shared_ptr<engine::media::Sprite> picture;
    };
    for (auto c : {Case{"poll item", home->planDailyPoll.Get(), poll},
                   Case{"quiz item", home->planTodayQuiz.Get(), heart},
                   Case{"check-in item", home->planDialyCheckIn.Get(), heart},
                   Case{"featured card", &home->targetGameBtn->object(), heart}}) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.holder);
        EXPECT_EQ(c.holder->Find("Icon")->GetComponent<engine::Image>()->sprite, c.picture);
    }
    // The item keeps the order its done look relies on: the check, then the text.
    EXPECT_EQ(home->planDailyPoll->ChildAt({1})->GetComponent<engine::Label>(), home->dailyPollQuestion.Get());
}

}  // namespace
