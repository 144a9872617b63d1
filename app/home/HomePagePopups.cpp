// The home popups: ten slots over a dimmed background. Opening one hides the bottom bar; closing
// them plays the call-to-action's press animation and waits 900 ms for each popup that has one.
#include <algorithm>

#include "app/core/LudraAnalyticsManager.h"
#include "app/kit/Theme.h"
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/VerticalLayoutGroup.h"

namespace {

// Opens and closes the popup slots, which share one background image and one bottom bar. OpenPopUp
// turns the background on and the bar off; the closing methods undo that, except that a close with
// toGame set leaves the bar off. ClosePopUp runs as a task and may hide panels after it has
// returned, while ClosePopUpWithoutTime hides them before returning. Analytics for closing are
// separate: callers use ClosePopUpEvents for them.
constexpr const char* kCallToAction = "main_cta_button";

bool HasCallToAction(const engine::SceneObject& panel) { return panel.Find(kCallToAction) != nullptr; }

void SendMainEvent(const char* action, const char* section) {
    auto params = LandingManager::GetEventNormalParameters();
    params["section"] = std::string(section);
    LudraAnalyticsManager::Send("Main", action, params);
}

void EnableNav() {
    if (auto* landing = LandingManager::Instance.Get()) landing->EnableNav();
}

}  // namespace

void HomePage::EnablePopUpBG() {
    if (auto* background = popUpBG.Get()) background->enabled = true;
}

void HomePage::DisablePopUpBG() {
    if (auto* background = popUpBG.Get()) background->enabled = false;
}

void HomePage::OpenPopUp(int index) {
    // An index outside the slots gives a null panel rather than an out-of-range read, as does a
    // slot whose panel is gone.
    auto* panel = index >= 0 && index < static_cast<int>(popUpPanels.size()) ? popUpPanels[index].Get() : nullptr;
    if (!panel && index == static_cast<int>(HomePopup::GoldenMilestone)) {
        // A home page built without its popups still shows the landing's golden popup.
        if (auto* landing = LandingManager::Instance.Get()) landing->OpenGoldenPopup();
        return;
    }
    EnablePopUpBG();
    if (panel) {
        panel->SetActive(true);
        // Popups scale up from 0.85 and fade in.
        if (auto* group = panel->GetComponent<engine::AlphaGroup>()) {
            // The starting alpha is set before the tween begins, so the fade runs from 0 each time
            // the popup opens, whatever value the last opening left.
            group->alpha = 0;
            engine::Tween::Fade(*group, 1.f, Theme::popupFadeSeconds);
        }
        if (auto* card = panel->Find("Card")) {
            card->Rect().localScale = {Theme::popupStartScale, Theme::popupStartScale, 1};
            engine::Tween::Scale(card->Rect(), 1.f, Theme::popupFadeSeconds);
        }
    } else {
        engine::Log::Warning("[home] there is no popup {}", index);
    }
    openedPopUp = index;
    if (auto* landing = LandingManager::Instance.Get()) landing->DisableNav();
    if (auto* list = notificationLayoutGroup.Get()) engine::LayoutRebuilder::ForceRebuildLayoutImmediate(list->object().Rect());
    if (index == static_cast<int>(HomePopup::Milestone)) SendMainEvent("open", "Milestone");
    if (index == static_cast<int>(HomePopup::Notifications)) SendMainEvent("open", "Notifications");
}

void HomePage::ClosePopUp(bool toGame) { ClosePopUpTask(toGame); }

bool HomePage::PopupShown() const {
    // The background also dims the dashboard's floating panels: a popup is up only with a slot open.
    auto* background = popUpBG.Get();
    if (!background || !background->enabled || !background->object().activeInHierarchy()) return false;
    return std::any_of(popUpPanels.begin(), popUpPanels.end(),
                       [](const auto& slot) { return slot.Get() && slot.Get()->activeSelf(); });
}

engine::Task<void> HomePage::ClosePopUpTask(bool toGame) {
    auto self = co_await engine::Bind(this);
    // Background and bar change before the first wait, so they respond at once while the panels
    // are still animating out.
    DisablePopUpBG();
    if (!toGame) EnableNav();
    // Only the popups open now: one opened during a wait stays open over its background.
    std::vector<engine::Handle<engine::SceneObject>> open;
    for (auto& slot : popUpPanels) {
        if (auto* panel = slot.Get(); panel && panel->activeInHierarchy()) open.push_back(slot);
    }
    for (auto& slot : open) {
        auto* panel = slot.Get();
        // Checked again because an earlier popup's wait gives other code time to close or destroy
        // this one; it is then skipped without a further delay.
        if (!panel || !panel->activeInHierarchy()) continue;
        if (HasCallToAction(*panel)) {
            LandingManager::OutroButtonAnimation(badgeCTA.Get());
            // The waits run one after another: two open popups with a call-to-action take 1800 ms
            // in total.
            co_await engine::Delay(900);
        }
        // The handle is read anew because the panel may have been destroyed during the delay.
        if (auto* still = slot.Get()) still->SetActive(false);
    }
}

// Goes over each live slot, not just the open ones, and does not wait for the press animation
// before hiding the panel.
void HomePage::ClosePopUpWithoutTime(bool toGame) {
    DisablePopUpBG();
    if (!toGame) EnableNav();
    for (auto& slot : popUpPanels) {
        auto* panel = slot.Get();
        if (!panel) continue;
        if (HasCallToAction(*panel)) LandingManager::OutroButtonAnimation(badgeCTA.Get());
        panel->SetActive(false);
    }
}

// Hides one slot without animation or delay. The background goes off and the bar comes back even
// when the index matches no slot.
void HomePage::CloseNormalPopup(int index) {
    if (index >= 0 && index < static_cast<int>(popUpPanels.size())) {
        if (auto* panel = popUpPanels[index].Get()) panel->SetActive(false);
    }
    DisablePopUpBG();
    EnableNav();
}

// Only sends events and closes nothing, so it is paired with a closing call. Slots other than the
// milestone, the notifications and the lost streak send nothing.
void HomePage::ClosePopUpEvents(int index) {
    if (index == static_cast<int>(HomePopup::Milestone)) {
        SendMainEvent("close", "Milestone");
    } else if (index == static_cast<int>(HomePopup::Notifications)) {
        SendMainEvent("close", "Notifications");
    } else if (index == static_cast<int>(HomePopup::StreakLost)) {
        auto params = LandingManager::GetEventNormalParameters();
        params["Strikes"] = int64_t{0};
        LudraAnalyticsManager::Send("Strikespopup", "Close", params);
    }
}
