// The least of the questionnaire that the sign-in paths hand over to: onboarding step 1 shown with
// the name and outside ids prefilled. The questionnaire's own flow completes these.
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

void LandingManager::SelectLastCanvas() {}

void LandingManager::StartOnboardingPrefilled(std::string name, std::optional<std::string> outsideAppleId,
                                              std::optional<std::string> outsideFacebookId,
                                              std::optional<std::string> outsideEmail) {
    username = std::move(name);
    appleId = std::move(outsideAppleId);
    facebookId = std::move(outsideFacebookId);
    email = std::move(outsideEmail);
    if (auto* field = myNameInputField.Get()) field->SetTextWithoutNotify(username);
    if (auto* welcome = LandingCanvasGroup.Get()) welcome->SetActive(false);
    if (auto* step = CreateProfileCanvasGroup.Get()) step->SetActive(true);
}

void LandingManager::OutroButtonAnimation(engine::Button*) {}
