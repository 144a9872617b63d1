// The couple's experience points: the least the start-up flows rely on (the points shown and
// the level recomputed). The labels, the partner's re-read and the milestone popup come with
// the points flow itself.
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"

engine::Task<void> LandingManager::UpdateXPointsUI(int xp) {
    auto self = co_await engine::Bind(this);
    if (xp != 0) xPoints = xp;
    if (auto* home = HomePage::Instance.Get()) home->CalculateCoupleLevel(-1);
}
