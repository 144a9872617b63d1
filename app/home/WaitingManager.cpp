#include "app/home/WaitingManager.h"

#include "app/core/EconomyServices.h"
#include "app/core/LudraAnalyticsManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Graphic.h"

void WaitingManager::Awake() {
    Instance = this;
    auto& overlay = object().CreateChild("LoadingOverlay");
    overlay.rectTransform().anchorMin = {0, 0};
    overlay.rectTransform().anchorMax = {1, 1};
    overlay.rectTransform().sizeDelta = {0, 0};
    auto& group = overlay.AddComponent<engine::AlphaGroup>();
    group.alpha = 0;
    group.blocksRaycasts = false;
    group.interactable = false;
    auto& panel = overlay.AddComponent<engine::Graphic>();
    panel.color = engine::Color(1, 1, 1, 1);
    panel.raycastTarget = true;
    overlay_ = &overlay;
    group_ = &group;
}

void WaitingManager::ShowWaiting(bool sendEvent) {
    if (auto* group = group_.Get()) {
        group->alpha = 1;
        group->blocksRaycasts = true;
        group->interactable = true;
    }
    if (auto* overlay = overlay_.Get()) overlay->SetAsLastSibling();
    loading_ = true;
    if (sendEvent) LudraAnalyticsManager::Send("loading", "open", LandingManager::GetEventNormalParameters());
}

void WaitingManager::HideWaiting() {
    auto* landing = LandingManager::Instance.Get();
    auto* config = EconomyServices::Instance.Get();
    if (landing && config && landing->appBuild < config->buildNumber) return;
    if (auto* group = group_.Get()) {
        group->alpha = 0;
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    if (loading_) {
        LudraAnalyticsManager::Send("loading", "end", LandingManager::GetEventNormalParameters());
    } else {
        engine::Log::Warning("hide loading request but there is no loading screen!");
    }
    loading_ = false;
}

bool WaitingManager::IsShowing() const {
    auto* group = group_.Get();
    return group && group->alpha > 0 && group->blocksRaycasts;
}
