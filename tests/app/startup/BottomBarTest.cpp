// The bottom bar follows the page on screen, the chat tab's dot follows the chat, and the landing
// floating panel always leaves the bar showing when it closes.
#include "support/app/core/AppCoreTest.h"
#include "app/home/UIManager.h"
#include "engine/input/Input.h"
#include "engine/ui/Builder.h"

namespace {

class BottomBar : public AppCoreTest {
  protected:
    void SetUp() override {
        AppCoreTest::SetUp();
        auto& shell = ui::Root("Shell").Stretch().object();
        pages = &shell.AddComponent<UIManager>();
        landing = &shell.AddComponent<LandingManager>();
        landing->BuildBottomBar(shell);
        Step();
    }
    UIManager* pages = nullptr;
    LandingManager* landing = nullptr;
};

TEST_F(BottomBar, ShowsOnlyOverTheHomeAndSettingsPages) {
    struct Case {
        const char* screen;
        bool shown;
    };
    for (auto [screen, shown] : {Case{"Main", true}, Case{"Settings", true}, Case{"Chat", false},
                                 Case{"Packs", false}, Case{"main", false}}) {
        SCOPED_TRACE(screen);
        landing->DisableNav();
        ASSERT_FALSE(landing->nav->activeSelf());
        LandingManager::currentScreen = screen;
        landing->EnableNav();
        EXPECT_EQ(landing->nav->activeSelf(), shown);
    }
    // Hiding is unconditional.
    LandingManager::currentScreen = "Main";
    landing->DisableNav();
    EXPECT_FALSE(landing->nav->activeSelf());
}

TEST_F(BottomBar, ClosingThePanelBeforeAnyWasOpenedParksTheSheetAndShowsTheBar) {
    LandingManager::currentScreen = "Chat";
    landing->DisableNav();
    landing->CloseFloating();
    EXPECT_TRUE(landing->nav->activeSelf());
    EXPECT_EQ(LandingManager::currentScreen, "Main");
    RunFor(0.6);
    ASSERT_TRUE(landing->floatingPairing);
    EXPECT_FALSE(landing->floatingPairing->object().activeSelf());
    EXPECT_FLOAT_EQ(landing->floatingPairing->anchoredPosition.y, -2500);
    // Reopened halfway through a slide out, the sheet goes back up and stays.
    landing->OpenPackFloating(false);
    RunFor(0.2);
    landing->CloseFloating();
    RunFor(0.2);
    landing->OpenPackFloating(false);
    RunFor(0.6);
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_FLOAT_EQ(landing->floatingPairing->anchoredPosition.y, 0);
    EXPECT_FALSE(landing->nav->activeSelf());
}

TEST_F(BottomBar, UnreadDotShowsOnTheChatTabUntilCleared) {
    // The landing controller starts with the bar hidden; the dot is looked at on the shown bar.
    landing->EnableNav();
    auto* dot = landing->newChatRedDot.Get();
    ASSERT_TRUE(dot);
    EXPECT_EQ(dot->Path(), "Shell/Nav/Chat/Icon/RedDot");
    EXPECT_FALSE(dot->activeInHierarchy());
    landing->RedDotChatEnable();
    EXPECT_TRUE(dot->activeInHierarchy());
    landing->RedDotChatDisable();
    EXPECT_FALSE(dot->activeInHierarchy());
}

TEST_F(BottomBar, ChatTabWithoutAPartnerOpensThePairingSheet) {
    landing->EnableNav();
    ASSERT_TRUE(engine::Input::Tap(*landing->nav->Find("Chat")).received());
    RunFor(0.6);
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_FALSE(landing->nav->activeSelf());
    EXPECT_EQ(pages->ChatPage(), nullptr);
}

}  // namespace
