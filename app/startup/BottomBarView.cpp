// Builds the bottom bar: four tabs (home, packs, chat, settings) on white, above the bottom safe
// area, with the unread dot on the chat tab.
#include "app/core/LxLocManager.h"
#include "app/kit/Theme.h"
#include "app/startup/LandingManager.h"
#include "app/kit/Pictures.h"
#include "engine/ui/Builder.h"

void LandingManager::BuildBottomBar(engine::SceneObject& root) {
    const float height = Theme::bottomBarHeight + Theme::bottomSafeArea;
    // Size(0, ...): the screen's width exactly (a stretched rectangle adds its width delta).
    auto bar =
        ui::Image(root, "Nav", Theme::white).Anchors({0, 0}, {1, 0}).Pivot(0.5f, 0).Size(0, height).At(0, 0);
    nav = &bar.object();
    ui::Image(bar, "Line", Theme::line)
        .Anchors({0, 1}, {1, 1})
        .Pivot(0.5f, 1)
        .Size(0, 2)
        .At(0, 0)
        .Raycast(false);

    struct Tab {
        const char* name;
        const char* icon;
        std::string text;
        NavTab page;
    };
    const Tab tabs[] = {{"Home", "home", LxLocManager::text("Nav/home"), NavTab::Home},
                        {"Packs", "games", LxLocManager::text("Nav/packs"), NavTab::Packs},
                        {"Chat", "chat", LxLocManager::text("Nav/chat"), NavTab::Chat},
                        {"Settings", "settings", LxLocManager::text("Nav/settings"), NavTab::Settings}};
    const float width = engine::Screen::width / 4;
    for (int i = 0; i < 4; ++i) {
        auto tab = ui::Button(bar, tabs[i].name)
                       .Anchor(0, 1)
                       .Pivot(0.5f, 1)
                       .Size(width, Theme::bottomBarHeight)
                       .At(width * (static_cast<float>(i) + 0.5f), 0)
                       .Color(engine::Color(1, 1, 1, 0))
                       .OnClick([page = tabs[i].page] { OpenNavTab(page); });
        auto icon = ui::Image(tab, "Icon")
                        .Sprite(Pictures::Icon(tabs[i].icon, Theme::iconSize, Theme::tealDeep))
                        .Size(Theme::iconSize, Theme::iconSize)
                        .At(0, Theme::space3)
                        .Raycast(false);
        ui::Label(tab, "Label", tabs[i].text)
            .Size(width - Theme::space1, Theme::LineHeight(Theme::caption))
            .At(0, -Theme::iconSize / 2 - Theme::space1)
            .FontSize(Theme::caption.size)
            .Font(Theme::caption.font)
            .AutoSize(Theme::caption.size * 0.8f, Theme::caption.size)
            .Ellipsis()
            .Center()
            .Color(Theme::tealDeep)
            .Raycast(false);
        if (std::string(tabs[i].name) == "Chat") {
            auto dot = ui::Image(icon, "RedDot", Theme::alert)
                           .Size(Theme::space2, Theme::space2)
                           .Radius(Theme::space2 / 2)
                           .Anchor(1, 1)
                           .At(0, 0)
                           .Raycast(false);
            newChatRedDot = &dot.object();
            dot.object().SetActive(false);
        }
    }
}
