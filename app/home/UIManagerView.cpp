// The page shell's screens: the page container, the home page with its dashboard, and the titled
// pages of the packs, chat and settings subsystems until those subsystems build their own.
#include "app/chat/ChatManager.h"
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/games/PackContainerManager.h"
#include "app/home/HomePage.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/settings/SettingsPageManager.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

namespace {

// A full-screen page on the page background with its title under the top safe area.
ui::PanelBuilder TitledPage(engine::SceneObject& parent, const char* name, const std::string& title) {
    auto page = ui::Panel(parent, name).Stretch();
    ui::Image(page, "Background", Theme::paper).Stretch();
    ui::Label(page, "Title", title)
        .Anchor(0.5f, 1)
        .Pivot(0.5f, 1)
        .At(0, -Theme::topSafeArea - Theme::space4)
        .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::LineHeight(Theme::title))
        .FontSize(Theme::title.size)
        .Font(Theme::title.font)
        .AutoSize(Theme::caption.size, Theme::title.size)
        .Ellipsis()
        .Color(Theme::ink)
        .Raycast(false);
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
    selectedColor = Theme::teal;
    notSelectedColor = Theme::white;
    IconAndTexts.clear();
    for (const char* tab : {"Home", "Packs", "Chat", "Settings"}) {
        auto* button = nav.Find(tab);
        if (!button) continue;
        // Each tab gets the background SetupNavColor paints, as its first child under the icon
        // and the label.
        if (auto* first = button->GetChild(0); !first || first->name() != "Background") {
            auto background = ui::Image(*button, "Background", notSelectedColor)
                                  .Size(button->Rect().sizeDelta.x - Theme::space2,
                                        button->Rect().sizeDelta.y - Theme::space2)
                                  .Radius(Theme::cardRadius)
                                  .Raycast(false);
            background.object().SetAsFirstSibling();
        }
        IconAndText entry;
        entry.btn = button->GetComponent<engine::Button>();
        if (auto* icon = button->Find("Icon")) entry.icon = icon->GetComponent<engine::Image>();
        if (auto* label = button->Find("Label")) entry.text = label->GetComponent<engine::Label>();
        IconAndTexts.push_back(entry);
        const std::string name = tab;
        if (name == "Home") {
            homeButtonIcon = entry.icon;
            homeButtonSprites = {Pictures::Icon("home", Theme::iconSize, Theme::tealDeep),
                                 Pictures::Icon("home", Theme::iconSize, Theme::white)};
        } else if (name == "Settings") {
            settingsButtonIcon = entry.icon;
            settingsButtonSprites = {Pictures::Icon("settings", Theme::iconSize, Theme::tealDeep),
                                     Pictures::Icon("settings", Theme::iconSize, Theme::white)};
        }
    }
}

engine::SceneObject* UIManager::BuildHomePage(engine::SceneObject& parent) {
    auto page = ui::Panel(parent, "HomePage").Stretch().Active(false);
    ui::Image(page, "Background", Theme::paper).Stretch();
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
