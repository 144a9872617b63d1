// The four pages as a person walks through them with the bottom bar, and the chat asked for
// without a partner.
#include "support/app/home/ShellScene.h"
#include "app/kit/Theme.h"

namespace {

class PageShell : public ShellScene {};

}  // namespace

TEST_F(PageShell, PagesSwitchKeepingOneChatPageRemovingSettingsAndKeepingPacks) {
    SignIn(true);
    struct Case {
        const char* page;
        int currentPage;
        const char* screen;
        bool chatShown;
    };
    auto* home = landing->nav->Find("Home/Icon")->GetComponent<engine::Image>();
    auto* settings = landing->nav->Find("Settings/Icon")->GetComponent<engine::Image>();
    auto background = [](engine::Image* icon) {
        return icon->object().parent()->GetChild(0)->GetComponent<engine::Image>()->color;
    };
    auto label = [](engine::Image* icon) {
        return icon->object().parent()->GetChild(2)->GetComponent<engine::Label>()->color;
    };
    engine::SceneObject* chatPage = nullptr;
    engine::Handle<engine::SceneObject> settingsPage;
    for (auto c : {Case{"home", 0, "Main", false}, Case{"chat", 2, "Chat", true},
                   Case{"settings", 3, "Settings", false}, Case{"home", 0, "Main", false},
                   Case{"packs", 1, "Main", false}, Case{"home", 0, "Main", false}}) {
        SCOPED_TRACE(c.page);
        const int mainEvents = EventCount("Main", "Home");
        const std::string page = c.page;
        if (page == "home") shell->CreatePageMain();
        if (page == "chat") shell->CreateChatePanelButton();
        if (page == "settings") shell->CreateSettingMain();
        if (page == "packs") shell->CreatePackMain();
        Step();
        EXPECT_EQ(shell->currentPage, c.currentPage);
        EXPECT_EQ(LandingManager::currentScreen, c.screen);
        EXPECT_EQ(EventCount("Main", "Home"), mainEvents + (page == "home"));

        // One chat page, made with the first home view (a partner is loaded), then reused.
        ASSERT_TRUE(shell->ChatPage());
        if (!chatPage) chatPage = shell->ChatPage();
        EXPECT_EQ(shell->ChatPage(), chatPage);
        EXPECT_EQ(ChildrenNamed(Pages(), "ChatPage"), 1);
        auto* group = chatPage->GetComponent<engine::AlphaGroup>();
        EXPECT_FLOAT_EQ(group->alpha, c.chatShown ? 1 : 0);
        EXPECT_EQ(group->blocksRaycasts, c.chatShown);
        if (c.chatShown) {
            EXPECT_EQ(Pages().children().back().get(), chatPage) << "the chat page is drawn last";
        }
        // What a touch reaches: the page made current, through the hidden chat page.
        if (page == "home") {
            EXPECT_TRUE(TouchLandsOn(*shell->HomePageObject()));
        }
        if (page == "chat") {
            EXPECT_TRUE(TouchLandsOn(*chatPage));
        }

        // The settings page lives only while it is current; the packs page stays once made.
        if (page == "settings") {
            ASSERT_TRUE(SettingsPageManager::Instance);
            settingsPage = &SettingsPageManager::Instance->object();
            EXPECT_TRUE(TouchLandsOn(*settingsPage.Get()));
        } else {
            EXPECT_FALSE(settingsPage) << "made current, the home page removes the settings page";
            EXPECT_FALSE(SettingsPageManager::Instance);
        }
        auto* packs = shell->PackPageObject();
        ASSERT_TRUE(packs);
        EXPECT_EQ(Shown(packs), page == "packs");
        if (page == "packs") {
            EXPECT_TRUE(TouchLandsOn(*packs));
        }
        EXPECT_EQ(ChildrenNamed(Pages(), "PackPage"), 1);
        EXPECT_EQ(ChildrenNamed(Pages(), "HomePage"), 1);

        // The bar's home and settings buttons: selected teal with a white label and icon.
        if (page == "home" || page == "settings") {
            const bool onHome = page == "home";
            EXPECT_EQ(home->sprite, shell->homeButtonSprites[onHome ? 1 : 0]);
            EXPECT_EQ(settings->sprite, shell->settingsButtonSprites[onHome ? 0 : 1]);
            EXPECT_EQ(background(home), onHome ? Theme::teal : Theme::white);
            EXPECT_EQ(background(settings), onHome ? Theme::white : Theme::teal);
            EXPECT_EQ(label(home), onHome ? Theme::white : Theme::teal);
            EXPECT_EQ(label(settings), onHome ? Theme::teal : Theme::white);
        } else {
            // The chat and packs pages leave both buttons as the home page before them left them.
            EXPECT_EQ(home->sprite, shell->homeButtonSprites[1]);
            EXPECT_EQ(background(home), Theme::teal);
        }
    }
    EXPECT_EQ(EventsWith("Main", "Settings", "", ""), 1);
    EXPECT_EQ(EventsWith("Main", "Chat", "", ""), 1);

    // Home again while on the home page: nothing but the screen name.
    const size_t before = events.size();
    LandingManager::currentScreen = "Chat";
    shell->CreatePageMain();
    EXPECT_EQ(LandingManager::currentScreen, "Main");
    EXPECT_EQ(events.size(), before);
}

TEST_F(PageShell, ChatWithoutAPartnerOpensThePairingSheetAndKeepsTheBarHidden) {
    SignIn(false);
    shell->CreatePageMain();
    Step();
    shell->CreateChatePanelButton();
    RunFor(0.6);
    EXPECT_EQ(shell->currentPage, 0);
    EXPECT_EQ(LandingManager::currentScreen, "Chat");
    EXPECT_EQ(shell->ChatPage(), nullptr);
    EXPECT_TRUE(landing->PairingSheetOpen());
    landing->EnableNav();
    EXPECT_FALSE(Shown(landing->nav.Get())) << "the bar waits for a page that allows it";
}

TEST_F(PageShell, TheBarsFourTabsShareTheScreensWidthWithNothingCutOff) {
    SignIn(true);
    shell->CreatePageMain();
    Step();
    const float quarter = engine::Screen::width / 4;
    int i = 0;
    for (const char* tab : {"Home", "Packs", "Chat", "Settings"}) {
        SCOPED_TRACE(tab);
        auto* button = landing->nav->Find(tab);
        ASSERT_TRUE(button);
        EXPECT_FLOAT_EQ(button->Rect().WorldRect().center().x, -engine::Screen::width / 2 + quarter * (i++ + 0.5f));
        // The selected look (the background) lies on the screen.
        auto background = button->Find("Background")->Rect().WorldRect();
        EXPECT_GE(background.xMin(), -engine::Screen::width / 2);
        EXPECT_LE(background.xMax(), engine::Screen::width / 2);
    }
}

TEST_F(PageShell, TheBarsTabsSwitchPagesAndMarkHomeOrSettingsAsTheCurrentOne) {
    SignIn(true);
    shell->CreatePageMain();
    landing->EnableNav();  // as the start-up's hand-over leaves it
    Step();
    auto background = [&](const char* tab) {
        return landing->nav->Find(std::string(tab) + "/Background")->GetComponent<engine::Image>()->color;
    };
    struct Case {
        const char* tab;
        int currentPage;
        const char* selected;  // the tab drawn as the current one
    };
    for (auto c : {Case{"Settings", 3, "Settings"}, Case{"Home", 0, "Home"}, Case{"Settings", 3, "Settings"},
                   Case{"Packs", 1, "Settings"}, Case{"Home", 0, "Home"}}) {
        SCOPED_TRACE(c.tab);
        ASSERT_TRUE(engine::Input::Tap(*landing->nav->Find(c.tab)).received());
        RunFor(0.5);
        EXPECT_EQ(shell->currentPage, c.currentPage);
        const bool onHome = std::string(c.selected) == "Home";
        EXPECT_EQ(background("Home"), onHome ? Theme::teal : Theme::white);
        EXPECT_EQ(background("Settings"), onHome ? Theme::white : Theme::teal);
        // Every tab that is not the current one looks alike: white, a teal label, a deep icon.
        for (const char* tab : {"Home", "Packs", "Chat", "Settings"}) {
            SCOPED_TRACE(tab);
            const bool current = std::string(tab) == c.selected;
            auto* label = landing->nav->Find(std::string(tab) + "/Label")->GetComponent<engine::Label>();
            EXPECT_EQ(background(tab), current ? Theme::teal : Theme::white);
            EXPECT_EQ(label->color, current ? Theme::white : Theme::teal);
        }
    }
}
