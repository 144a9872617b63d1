// What the dashboard's floating panels use of the home page: the dimmed background and the
// current-streak popup that waits for a panel to close.
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "engine/storage/Prefs.h"

void HomePage::EnablePopUpBG() {
    if (auto* background = popUpBackground.Get()) background->SetActive(true);
}

void HomePage::DisablePopUpBG() {
    if (auto* background = popUpBackground.Get()) background->SetActive(false);
}

void HomePage::OpenCurrentStreak() {
    if (auto* label = currentStreakText.Get()) {
        label->SetText(std::to_string(engine::Prefs::GetInt(PrefKeys::StreakCount, 0)));
    }
    OpenPopUp(8);
}
