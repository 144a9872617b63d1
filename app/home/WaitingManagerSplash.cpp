// The splash on the loading overlay and its reveal at the end of start-up.
#include "app/core/AddressableManager.h"
#include "app/core/LxLocManager.h"
#include "app/core/PrefKeys.h"
#include "app/kit/Theme.h"
#include "app/home/MainManager.h"
#include "app/home/UIManager.h"
#include "app/home/WaitingManager.h"
#include "app/kit/IconList.h"
#include "app/kit/Text.h"
#include "app/startup/LandingManager.h"
#include "engine/anim/Animator.h"
#include "engine/storage/Prefs.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

// Needs the overlay that Awake makes and builds nothing without it. Call it once, since a repeat
// would add a second set of children and another animator.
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
    kit::Text(*overlay, "Loading", LxLocManager::text("Startup/loading"), Theme::body, Theme::inkSoft)
        .At(0, -Theme::space8);
    // The splash's states run on the overlay's owner, so they go on while the overlay is hidden.
    auto& animator = object().AddComponent<engine::Animator>();
    // The first state lasts splashSeconds, 1.2 by default, and leads into a looping one. Because
    // "loading_2" loops, the state test in SplashHandOver keeps passing however late the assets
    // arrive.
    animator.AddState("loading_1", splashSeconds).Then("loading_2");
    animator.AddState("loading_2", 1).Loop();
    anim = &animator;
}

// Called from Update each frame; an early return just means another try on the next one. The
// new-install and chat routes end the polling through splashIsDone, while the home route leaves
// that flag alone here and relies on landed.
void WaitingManager::SplashHandOver() {
    auto* assets = AddressableManager::Instance.Get();
    auto* landing = LandingManager::Instance.Get();
    // Nothing is decided before the assets are in and the version gate has run.
    if (splashIsDone || !assets || !assets->isLoaded || !landing || !landing->checkedAppVersion) return;
    auto* ui = UIManager::Instance.Get();
    const bool stored = engine::Prefs::HasKey(PrefKeys::HasBeenCreatedProfile);
    // Placed ahead of the splash check so the home page can come up behind the overlay while
    // "loading_1" is still playing.
    if (!MainManager::Instance && stored && ui) {
        ui->ShowMainPanel();
        ui->MainPanel().SetActive(true);
    }
    // With no animator the wait is skipped, so a splash that was never built cannot hold up
    // start-up.
    if (auto* splash = anim.Get(); splash && !splash->IsInState("loading_2")) return;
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
    if (!stored) {
        splashIsDone = true;
        if (auto* icons = IconList::Instance.Get()) {
            for (size_t i = 0; i < landing->carouselImages.size(); ++i) {
                // Numbering starts at zero: the first image takes "welcomeScreen00", the third
                // "welcomeScreen02". A slot with no image or no entry keeps the sprite it has.
                auto entry = icons->GetSprite("welcomeScreen0" + std::to_string(i), "LandingSlider");
                if (auto* image = landing->carouselImages[i].Get(); image && entry)
                    image->SetSprite(entry->icon);
            }
        }
        HideWaiting();
        showWelcome();
    }
    if (firstTime) {
        splashIsDone = true;
        if (auto* main = MainManager::Instance.Get(); main && !main->object().activeInHierarchy()) {
            main->object().SetActive(true);
        }
        HideWaiting();
        showWelcome();
    }
    if (LandingManager::forceChat) {
        splashIsDone = true;
        // The chat is created before the overlay is lifted, and the return below keeps this
        // function from enabling the bottom bar.
        if (ui) ui->CreateChatPanel(1.0f, "None");
        HideWaiting();
        return;
    }
    if (auto* bar = landing->nav.Get(); !landed && bar && !bar->activeInHierarchy()) {
        // Set before the call, so a bar hidden again later is not enabled a second time from here.
        landed = true;
        landing->EnableNav();
    }
}
