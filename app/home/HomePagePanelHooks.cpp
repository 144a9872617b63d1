// The current-streak popup that waits for a dashboard panel to close.
#include "app/core/PrefKeys.h"
#include "app/home/HomePage.h"
#include "engine/storage/Prefs.h"

void HomePage::OpenCurrentStreak() {
    if (auto* label = currentStreakText.Get()) {
        label->SetText(std::to_string(engine::Prefs::GetInt(PrefKeys::StreakCount, 0)));
    }
    OpenPopUp(8);
}
