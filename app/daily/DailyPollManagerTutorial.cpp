// The poll's tutorial overlay.
#include "app/daily/DailyPollManager.h"
#include "engine/core/Log.h"

// Sets the overlay's active state to `value`: true shows it, false hides it.
void DailyPollManager::CloseTutorial(bool value) {
    engine::Log::Error("Tut!");
    if (auto* tutorial = tutorialCanvas.Get()) tutorial->SetActive(value);
}
