// Builds the bottom bar: four tabs (home, packs, chat, settings), each opening its page, with the
// unread dot on the chat tab.
#include "app/core/LxLocManager.h"
#include "app/kit/BottomBar.h"
#include "app/startup/LandingManager.h"

void LandingManager::BuildBottomBar(engine::SceneObject& root) {
    auto tab = [](const char* name, const char* icon, const char* term, NavTab page) {
        return kit::BottomBar::TabSpec{name, icon, LxLocManager::text(term), [page] { OpenNavTab(page); }};
    };
    auto& bar = kit::BottomBar::Build(root, {tab("Home", "home", "Nav/home", NavTab::Home),
                                             tab("Packs", "games", "Nav/packs", NavTab::Packs),
                                             tab("Chat", "chat", "Nav/chat", NavTab::Chat),
                                             tab("Settings", "settings", "Nav/settings", NavTab::Settings)});
    nav = &bar.object();
    newChatRedDot = bar.AddDot("Chat");
}
