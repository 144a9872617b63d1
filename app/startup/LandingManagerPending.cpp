// The least behaviour of landing members that pairing and unpairing call, until each is built
// with its own flow (then it moves to that flow's file).
#include "app/core/PrefKeys.h"
#include "app/startup/LandingManager.h"
#include "engine/storage/Prefs.h"

engine::Task<void> LandingManager::GetSendbirdUser(int /*partnerId*/) { co_return; }

void LandingManager::OutroButtonAnimation(engine::Button& /*button*/) {}

void LandingManager::SelectLastCanvas() {}

void LandingManager::EmptyAllOnboardingSlots() {}

void LandingManager::GetAllGamesForAllSubcats() {}

void LandingManager::UpdateXPointsUI(int added) { combainedXPoints = xPoints + added; }

void LandingManager::CloseFloating() {
    currentScreen = "Main";
    EnableNav();
    pairingPageOpen = false;
}

void LandingManager::SetupFinishPairedCanvasGroup() {}

void LandingManager::ResetLanding() {
    if (auto* popup = PopupConnecting.Get()) popup->SetActive(false);
    if (auto* popup = PopupPairingFaild.Get()) popup->SetActive(false);
    if (auto* button = PairingButton.Get()) button->SetActive(true);
}

void LandingManager::RedDotChatDisable() {}

void LandingManager::UpdateHasRelationPlayerPrefs(std::string value) {
    engine::Prefs::SetString(PrefKeys::HasRelation, value);
}

void LandingManager::UpdateHasCouplePlayerPrefs(std::string value) {
    engine::Prefs::SetString(PrefKeys::HasCouple, value);
}
