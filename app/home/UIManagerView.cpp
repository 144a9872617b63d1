// The page shell's screens: the page container, the home page with its dashboard, and the titled
// pages of the packs, chat and settings subsystems until those subsystems build their own.
#include "app/chat/ChatManager.h"
#include "app/core/LxLocManager.h"
#include "app/kit/BottomBar.h"
#include "app/kit/Text.h"
#include "app/kit/Theme.h"
#include "app/games/PackContainerManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/settings/SettingsPageManager.h"
#include "engine/ui/Builder.h"

namespace {

// A full-screen page on the page background with its title under the top safe area.
ui::PanelBuilder TitledPage(engine::SceneObject& parent, const char* name, const std::string& title) {
    auto page = ui::Panel(parent, name).Stretch();
    ui::Image(page, "Background", Theme::paper).Stretch();
    kit::Text(page, "Title", title, Theme::title, Theme::ink)
        .Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -Theme::topSafeArea - Theme::space4);
    return page;
}

}  // namespace

void UIManager::Build(engine::SceneObject& main) {
    CanvasUIContainer = &ui::Panel(main, "Pages").Stretch().rect();
    if (!packRect) packRect = BuildPackPage;
    if (!settingRect) settingRect = BuildSettingsPage;
    if (!chatPanel) chatPanel = BuildChatPage;
    EnsurePackPage();
}

void UIManager::BindNav(engine::SceneObject& nav) {
    IconAndTexts.clear();
    auto* bar = nav.GetComponent<kit::BottomBar>();
    bottomBar = bar;
    if (!bar) return;
    // The bar owns its look; the shell keeps the Part of it it answers for: the colours and the
    // home and settings buttons with their two icons.
    selectedColor = bar->selectedColor;
    notSelectedColor = bar->notSelectedColor;
    for (const auto& tab : bar->Tabs()) {
        IconAndTexts.push_back({tab.label, tab.icon, tab.button});
        if (tab.name == "Home") {
            homeButtonIcon = tab.icon;
            homeButtonSprites = tab.sprites;
        } else if (tab.name == "Settings") {
            settingsButtonIcon = tab.icon;
            settingsButtonSprites = tab.sprites;
        }
    }
}

engine::SceneObject* UIManager::BuildHomePage(engine::SceneObject& parent) {
    auto page = ui::Panel(parent, "HomePage").Stretch().Active(false);
    // Under the home tab's column (HomePage::Build lays it out), outside it.
    ui::Image(page, "Background", Theme::paper).Stretch().IgnoreLayout();
    auto& main = page.object().AddComponent<MainManager>();
    auto& home = page.object().AddComponent<HomePage>();
    home.Build(page.object());
    main.topTitleTMP = home.greeting;
    // The couple-level chip beside today's plan is the dashboard's level badge.
    if (auto* name = home.levelBadgeName.Get()) main.item1Normal = name->object().parent();
    main.Build(page.object());
    return &page.object();
}

engine::SceneObject* UIManager::BuildPackPage(engine::SceneObject& parent) {
    auto page = TitledPage(parent, "PackPage", LxLocManager::text("Nav/packs"));
    page.object().AddComponent<PackContainerManager>();
    return &page.object();
}

engine::SceneObject* UIManager::BuildSettingsPage(engine::SceneObject& parent) {
    auto& page = SettingsPageManager::BuildPage(parent);
    if (auto* settings = page.GetComponent<SettingsPageManager>()) settings->ReOpenSettings();
    return &page;
}

engine::SceneObject* UIManager::BuildChatPage(engine::SceneObject& parent) {
    auto page = TitledPage(parent, "ChatPage", LxLocManager::text("Nav/chat")).Alpha(1);
    page.object().AddComponent<ChatManager>();
    return &page.object();
}
