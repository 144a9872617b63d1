// The bottom bar: when it shows, and the one place its tabs meet the page shell. The bar's look
// is kit::BottomBar's (BottomBarView.cpp builds it); the landing floating panel is in
// LandingManagerFloating.cpp, the chat tab's unread dot in LandingManagerRedDot.cpp.
#include "app/home/HomePage.h"
#include "app/home/UIManager.h"
#include "app/startup/LandingManager.h"

// The bar shows only over the home and settings pages; every other page keeps it hidden, and so
// does a popup open over the home page (it dims the whole screen; closing it brings the bar back).
void LandingManager::EnableNav() {
    if (currentScreen != "Main" && currentScreen != "Settings") return;
    if (auto* home = HomePage::Instance.Get(); currentScreen == "Main" && home && home->PopupShown()) return;
    if (auto* bar = nav.Get()) bar->SetActive(true);
}

void LandingManager::DisableNav() {
    if (auto* bar = nav.Get()) bar->SetActive(false);
}

// Each tab is the shell's opener of its page.
void LandingManager::OpenNavTab(NavTab tab) {
    auto* ui = UIManager::Instance.Get();
    if (!ui) return;
    switch (tab) {
        case NavTab::Home:
            ui->CreatePageMain();
            break;
        case NavTab::Packs:
            ui->CreatePackMain();
            break;
        case NavTab::Chat:
            ui->CreateChatePanelButton();
            break;
        case NavTab::Settings:
            ui->CreateSettingMain();
            break;
    }
}
