#include "app/home/WaitingManager.h"

#include "app/core/EconomyServices.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/services/AttributionClient.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Builder.h"

// The overlay is a full-screen image on its own top canvas; while it shows, its alpha group takes
// every touch, so nothing under it can be tapped. Its cancel button hides it.
void WaitingManager::Awake() {
    if (auto* current = Instance.Get(); current && current != this) {
        engine::Destroy(&object());
        return;
    }
    Instance = this;
    auto overlay = engine::ui::Image(object(), "LoadingOverlay", engine::Color::Hex("#FFFFFF"))
                       .Stretch()
                       .Canvas(1000)
                       .Alpha(0, false, false);
    overlay_ = &overlay.object();
    thisCanvasGroup = overlay.object().GetComponent<engine::AlphaGroup>();
    overlay.object().SetActive(false);
    engine::Handle<WaitingManager> self(this);
    cancelBtn = engine::ui::Button(overlay.object(), "CancelButton")
                    .Color(engine::Color{1, 1, 1, 0})
                    .Size(160, 160)
                    .Anchor(1, 1)
                    .At(-120, -160)
                    .OnClick([self] {
                        if (auto* me = self.Get()) me->HideWaiting();
                    });
    ShowWaiting(false);
}

void WaitingManager::Update() { SplashHandOver(); }

void WaitingManager::ShowWaiting(bool sendEvent) {
    if (auto* group = thisCanvasGroup.Get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    if (auto* overlay = overlay_.Get()) {
        overlay->SetActive(true);
        overlay->SetAsLastSibling();
    }
    itIsLoading = true;
    if (sendEvent) LudraAnalyticsManager::Send("loading", "open", LandingManager::GetEventNormalParameters());
}

void WaitingManager::HideWaiting() {
    auto* landing = LandingManager::Instance.Get();
    auto* config = EconomyServices::Instance.Get();
    if (landing && config && landing->appBuild < config->buildNumber) return;
    if (engine::services::AttributionClient::TrackingStatus() != 0) {
        if (auto* group = thisCanvasGroup.Get()) {
            group->alpha = 0;
            group->blocksRaycasts = false;
            group->interactable = false;
        }
        // Hidden, the overlay is out of the tree's active part too (nothing of it is drawn or hit).
        if (auto* overlay = overlay_.Get()) overlay->SetActive(false);
    } else {
        // The system's tracking-consent question is open over the app.
        engine::Log::Info("[Adjust popup] show");
    }
    if (itIsLoading) {
        LudraAnalyticsManager::Send("loading", "end", LandingManager::GetEventNormalParameters());
    } else {
        engine::Log::Warning("hide loading request but there is no loading screen!");
    }
    itIsLoading = false;
}

bool WaitingManager::IsShowing() const {
    auto* group = thisCanvasGroup.Get();
    auto* overlay = overlay_.Get();
    return group && overlay && overlay->activeInHierarchy() && group->alpha > 0 && group->blocksRaycasts;
}
