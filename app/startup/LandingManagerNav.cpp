// The bottom bar, the chat tab's unread dot and the landing controller's floating panel (the
// pairing sheet), which slides up from below the screen.
#include "app/home/HomePage.h"
#include "app/home/UIManager.h"
#include "app/startup/LandingManager.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float kFloatingShownY = 0;
constexpr float kFloatingParkedY = -2500;
constexpr double kFloatingSlideSeconds = 0.5;

}  // namespace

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

void LandingManager::OpenPackFloating(bool /*fromCategory*/) {
    EnsurePairingSheet();
    currentfloating = floatingPairing;
    DisableNav();
    auto* panel = floatingPairing.Get();
    if (!panel) return;
    panel->object().SetActive(true);
    engine::Tween::Kill(*panel);
    engine::Tween::MoveY(*panel, kFloatingShownY, kFloatingSlideSeconds);
}

void LandingManager::CloseFloating() {
    EnsurePairingSheet();
    if (!currentfloating) currentfloating = floatingPairing;
    currentScreen = "Main";
    if (auto* landing = Instance.Get()) landing->EnableNav();
    auto* panel = currentfloating.Get();
    if (!panel) return;
    engine::Tween::Kill(*panel);
    engine::Handle<LandingManager> self(this);
    engine::Tween::MoveY(*panel, kFloatingParkedY, kFloatingSlideSeconds).OnComplete([self] {
        auto* me = self.Get();
        if (!me) return;
        // The sheet leaves the screen for good only if no other panel took its place meanwhile.
        auto* sheet = me->floatingPairing.Get();
        if (sheet && me->currentfloating.Get() == sheet) sheet->object().SetActive(false);
    });
}

bool LandingManager::PairingSheetOpen() const {
    auto* panel = floatingPairing.Get();
    return panel && panel->object().activeSelf();
}

void LandingManager::RedDotChatEnable() {
    if (auto* dot = newChatRedDot.Get()) dot->SetActive(true);
}

void LandingManager::RedDotChatDisable() {
    if (auto* dot = newChatRedDot.Get()) dot->SetActive(false);
}

// The one place the bar's tabs meet the page shell: each tab is the shell's opener of its page.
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
