// The bar's tabs tapped as a person taps them: each opens its page through the page shell, the
// settings page is one page that lives only while it is current, and the bar shows over it.
#include "support/app/home/ShellScene.h"

namespace {

class BottomBarTabs : public ShellScene {
  protected:
    // Home after start-up, with the bar shown as the end of start-up shows it.
    void OpenHome(bool paired) {
        SignIn(paired);
        shell->CreatePageMain();
        landing->EnableNav();
        Step();
    }
    bool TapTab(const char* tab) {
        auto* button = landing->nav->Find(tab);
        if (!button || !engine::Input::Tap(*button).received()) return false;
        Step();
        return true;
    }
};

TEST_F(BottomBarTabs, EachTabOpensItsPageThroughTheShell) {
    OpenHome(true);
    struct Case {
        const char* tab;
        int currentPage;
        const char* screen;
        bool settingsAlive;
    };
    engine::Handle<engine::SceneObject> settingsPage;
    for (auto c : {Case{"Settings", 3, "Settings", true}, Case{"Settings", 3, "Settings", true},
                   Case{"Packs", 1, "Main", false}, Case{"Settings", 3, "Settings", true},
                   Case{"Chat", 2, "Chat", false}, Case{"Home", 0, "Main", false}}) {
        SCOPED_TRACE(c.tab);
        engine::Handle<engine::SceneObject> before = settingsPage;
        ASSERT_TRUE(TapTab(c.tab)) << "the bar takes the tap";
        EXPECT_EQ(shell->currentPage, c.currentPage);
        EXPECT_EQ(LandingManager::currentScreen, c.screen);
        EXPECT_FALSE(before && std::string(c.tab) != "Settings") << "another page removes the settings page";
        ASSERT_EQ(static_cast<bool>(SettingsPageManager::Instance), c.settingsAlive);
        EXPECT_LE(ChildrenNamed(Pages(), "SettingsPage"), 1);
        const std::string tab = c.tab;
        if (tab == "Settings") {
            auto* page = &SettingsPageManager::Instance->object();
            // Tapped again while current, the tab keeps the page it made.
            if (before) {
                EXPECT_EQ(page, before.Get());
            }
            settingsPage = page;
            EXPECT_TRUE(TouchLandsOn(*page));
            EXPECT_TRUE(Shown(landing->nav.Get())) << "the bar shows over the settings page";
        } else {
            settingsPage = {};
        }
        if (tab == "Packs") {
            EXPECT_TRUE(TouchLandsOn(*shell->PackPageObject()));
        }
        if (tab == "Chat") {
            EXPECT_TRUE(TouchLandsOn(*shell->ChatPage()));
        }
        if (tab == "Home") {
            EXPECT_TRUE(TouchLandsOn(*shell->HomePageObject()));
        }
    }
    // The shell's openers send their page's event once per page made current.
    EXPECT_EQ(EventsWith("Main", "Settings", "", ""), 2);
    EXPECT_EQ(EventsWith("Main", "Chat", "", ""), 1);
}

TEST_F(BottomBarTabs, ChatWithoutAPartnerOpensTheSheetOverTheSettingsPage) {
    OpenHome(false);
    ASSERT_TRUE(TapTab("Settings"));
    engine::Handle<engine::SceneObject> settingsPage = &SettingsPageManager::Instance->object();
    ASSERT_TRUE(TapTab("Chat"));
    RunFor(0.6);
    EXPECT_TRUE(landing->PairingSheetOpen());
    EXPECT_EQ(shell->ChatPage(), nullptr);
    // Closing the sheet goes back to the page it covered, with the bar.
    landing->CloseFloating();
    RunFor(0.6);
    ASSERT_TRUE(settingsPage);
    EXPECT_TRUE(TouchLandsOn(*settingsPage.Get()));
    EXPECT_TRUE(Shown(landing->nav.Get()));
}

// A popup over the home page dims the screen: a closer elsewhere (the end of a join, the end of
// start-up) does not bring the bar back over it; the popup's own close does.
TEST_F(BottomBarTabs, TheBarStaysUnderAHomePopupUntilThePopupCloses) {
    OpenHome(false);
    auto* home = HomePage::Instance.Get();
    home->OpenPopUp(6);
    RunFor(0.3);
    landing->EnableNav();
    EXPECT_FALSE(Shown(landing->nav.Get()));
    auto* ok = home->popUpPanels[6]->Find("main_cta_button/Button");
    ASSERT_TRUE(ok && engine::Input::Tap(*ok).received());
    RunFor(1);
    EXPECT_FALSE(Shown(home->popUpPanels[6].Get()));
    EXPECT_TRUE(Shown(landing->nav.Get()));
    EXPECT_TRUE(TapTab("Settings")) << "and takes taps again";
}

}  // namespace
