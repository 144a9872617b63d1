// The loading overlay takes every touch while it shows; the one-time rate-us step turns the
// "chat about it" buttons into "open the chat" buttons.
#include "support/app/core/AppCoreTest.h"
#include "app/core/GlobalDataStore.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

// Checks the loading overlay by tapping through it, and the rate-us step by pressing the button it
// rewires. Each test assembles its own shell from just the managers it needs, and these find each
// other once they are in the scene. Whether a tap arrives depends on the overlay's showing state,
// which an outdated build can lock on. The rate-us step goes through the data store, which changes
// the main manager's button so that a press acts on the page manager, the poll panel and the
// bottom bar.
class Overlay : public AppCoreTest {};

}  // namespace

TEST_F(Overlay, ShowingBlocksTapsAndHidingFreesThem) {
    engine::SceneObject& screen = engine::ui::Root("Main").Stretch();
    int clicks = 0;
    auto button = engine::ui::ButtonWithLabel(screen, "Pair", "Pair").OnClick([&] { ++clicks; });
    auto& shell = engine::SceneObject::Create("Shell");
    auto& waiting = shell.AddComponent<WaitingManager>();
    shell.AddComponent<LudraAnalyticsManager>();

    // Up from the wake, without the "open" event; hiding it ends the loading.
    EXPECT_TRUE(waiting.IsShowing());
    EXPECT_FALSE(engine::Input::Tap(button).received());
    EXPECT_EQ(EventCount("loading", "open"), 0);
    waiting.HideWaiting();
    EXPECT_TRUE(engine::Input::Tap(button).Reached(button));
    EXPECT_EQ(EventCount("loading", "end"), 1);
    waiting.ShowWaiting(true);
    EXPECT_TRUE(waiting.IsShowing());
    EXPECT_FALSE(engine::Input::Tap(button).received());
    EXPECT_EQ(EventCount("loading", "open"), 1);
    waiting.HideWaiting();
    EXPECT_TRUE(engine::Input::Tap(button).Reached(button));
    // One click for each of the two taps made while the overlay was down; the blocked taps are
    // lost, not delivered later.
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(EventCount("loading", "end"), 2);
    // Hiding with nothing showing only logs the warning counted below.
    waiting.HideWaiting();
    EXPECT_EQ(log().Count("hide loading request but there is no loading screen!", engine::LogLevel::Warning),
              1);

    // The overlay's own cancel button hides it.
    waiting.ShowWaiting(false);
    auto* cancel = waiting.Overlay()->Find("CancelButton");
    ASSERT_NE(cancel, nullptr);
    EXPECT_TRUE(engine::Input::Tap(*cancel).Reached(*cancel));
    EXPECT_FALSE(waiting.IsShowing());
}

TEST_F(Overlay, OutdatedBuildKeepsTheOverlayUp) {
    // The fetched configuration asks for build 9 while the app is set to build 3 below, which
    // makes it outdated.
    EconomyServices::client.fetchConfig = [](std::string) -> engine::Task<EconomyServices::Fetch> {
        co_return EconomyServices::Fetch{true, "", R"({"Build":9})"};
    };
    auto& shell = engine::SceneObject::Create("Shell");
    auto& landing = shell.AddComponent<LandingManager>();
    auto& waiting = shell.AddComponent<WaitingManager>();
    shell.AddComponent<EconomyServices>();
    landing.appBuild = 3;
    // The fetch is a coroutine, so frames must run for the required build to be known before the
    // overlay is asked to hide.
    RunFor(0.1);
    waiting.ShowWaiting(false);
    waiting.HideWaiting();
    EXPECT_TRUE(waiting.IsShowing());
}

// The step rewrites both the label passed in by reference and the button's own text and handlers.
// It does so once: a second call leaves the caller's string untouched.
TEST_F(Overlay, RateUsOnceRewiresTheChatAboutItButtons) {
    GameData::myUser = VelmorClass::User{};
    GameData::myUser->data = VelmorClass::UserData{};
    GameData::myUser->data->partnerId = 2;
    GameData::myPartner = VelmorClass::User{};
    auto& shell = engine::SceneObject::Create("Shell");
    auto& main = shell.AddComponent<MainManager>();
    auto& store = shell.AddComponent<GlobalDataStore>();
    auto& ui = shell.AddComponent<UIManager>();
    auto& landing = shell.AddComponent<LandingManager>();
    int oldClicks = 0;
    auto button = engine::ui::ButtonWithLabel(shell, "ChatAboutIt", "Nudge").OnClick([&] { ++oldClicks; });
    main.chatAboutItButton = button;
    main.chatAboutItText = button.label();
    // The poll panel is open.
    auto poll = engine::ui::Panel(shell, "Poll").At(0, 0);
    main.floatingPoll = &poll.rect();
    main.currentfloating = main.floatingPoll;
    main.pollIsOpened = true;
    std::string label;
    store.AndroindRateUs(label);
    EXPECT_EQ(label, "DailyPoll/dpChat");
    EXPECT_EQ(main.chatAboutItText->text(), "DailyPoll/dpChat");
    landing.BuildBottomBar(shell);
    // The bar has to be up before the press, or finding it hidden afterwards would prove nothing.
    landing.EnableNav();
    ASSERT_TRUE(landing.nav->activeSelf());
    main.chatAboutItButton->Press();
    // The old handler is gone; the three new ones open the chat, close the panel, hide the bar.
    EXPECT_EQ(oldClicks, 0);
    EXPECT_EQ(ui.currentPage, 2);
    ASSERT_TRUE(ui.ChatPage());
    EXPECT_TRUE(ui.ChatPage()->activeSelf());
    EXPECT_FALSE(main.pollIsOpened);
    // The open flag drops at once, but the panel needs these frames to slide to its resting place
    // at -2500.
    RunFor(0.5);
    EXPECT_FLOAT_EQ(poll.rect().anchoredPosition.y, -2500) << "the panel slid away";
    EXPECT_FALSE(landing.nav->activeSelf());
    std::string again = "kept";
    store.AndroindRateUs(again);
    EXPECT_EQ(again, "kept");
}
