// The splash on the loading overlay and its reveal at the end of start-up.
#include "app/core/AddressableManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/core/Theme.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/startup/IconList.h"
#include "app/startup/LandingManager.h"
#include "engine/anim/Animator.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

void WaitingManager::BuildSplash(const IconList& icons) {
    auto* overlay = overlay_.Get();
    if (!overlay) return;
    if (auto* image = overlay->GetComponent<engine::Image>()) image->color = Theme::paper;
    auto hearts = icons.GetSprite("pairedPopupHearts", "LandingIcons");
    ui::Image(*overlay, "Hearts")
        .Sprite(hearts ? hearts->icon : nullptr)
        .NativeSize()
        .At(0, Theme::space8 + Theme::space6)
        .Raycast(false);
    ui::Label(*overlay, "Loading", LxLocManager::text("Startup/loading"))
        .Size(engine::Screen::width - 2 * Theme::pageMargin, Theme::body.lineHeight())
        .At(0, -Theme::space8)
        .FontSize(Theme::body.size)
        .Font(Theme::body.font)
        .Center()
        .Color(Theme::inkSoft);
    auto& animator = overlay->AddComponent<engine::Animator>();
    animator.AddState("loading_1", splashSeconds).Then("loading_2");
    animator.AddState("loading_2", 1).Loop();
    animator_ = &animator;
}

void WaitingManager::Update() {
    if (!splashRevealed) RevealSplash();
}

void WaitingManager::RevealSplash() {
    auto* assets = AddressableManager::Instance.Get();
    auto* landing = LandingManager::Instance.Get();
    auto* animator = animator_.Get();
    if (!assets || !assets->isLoaded || !landing || !landing->checkedAppVersion) return;
    if (animator && !animator->IsInState("loading_2")) return;
    splashRevealed = true;
    auto* ui = UIManager::Instance.Get();
    auto showWelcome = [landing] {
        if (auto* welcome = landing->LandingCanvasGroup.Get()) {
            welcome->SetActive(true);
            if (auto* group = welcome->GetComponent<engine::AlphaGroup>()) {
                group->alpha = 1;
                group->interactable = true;
                group->blocksRaycasts = true;
            }
        }
    };
    bool stored = engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile);
    if (stored && !MainManager::Instance && ui) ui->ShowMainPanel();
    if (!stored) {
        if (auto* icons = IconList::Instance.Get()) {
            for (size_t i = 0; i < landing->carouselImages.size(); ++i) {
                auto entry = icons->GetSprite("welcomeScreen0" + std::to_string(i), "LandingSlider");
                if (auto* image = landing->carouselImages[i].Get(); image && entry)
                    image->SetSprite(entry->icon);
            }
        }
        HideWaiting();
        showWelcome();
    }
    if (firstTime) {
        if (auto* main = MainManager::Instance.Get()) main->object().SetActive(true);
        HideWaiting();
        showWelcome();
    }
    if (LandingManager::forceChat) {
        if (ui) ui->CreateChatPanel(0, "Splash");
        HideWaiting();
    } else if (auto* bar = landing->nav.Get(); !bar || !bar->activeSelf()) {
        landing->EnableNav();
    }
}
