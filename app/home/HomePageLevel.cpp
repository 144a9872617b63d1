// The couple level: where the couple's points stand on the ladder of levels, written into the
// milestone popup, the golden milestone popup and the dashboard's level badge.
#include <algorithm>

#include "app/core/LxLocManager.h"
#include "app/home/HomeLinks.h"
#include "app/home/HomePage.h"
#include "app/startup/LandingManager.h"

namespace {

void Fill(const HomePage::LevelView& view, const std::shared_ptr<engine::media::Sprite>& picture,
          const std::string& name, const std::string& description, const std::string& progress, float fill) {
    if (auto* image = view.image.Get(); image && picture) image->SetSprite(picture);
    if (auto* label = view.name.Get()) label->SetText(name);
    if (auto* label = view.description.Get()) label->SetText(description);
    if (auto* label = view.callToAction.Get()) label->SetText(LxLocManager::text("Milestone/oneCallToAction"));
    if (auto* label = view.progress.Get()) label->SetText(progress);
    if (auto* bar = view.bar.Get()) bar->SetFillAmount(fill);
}

}  // namespace

void HomePage::CalculateCoupleLevel(int SettedXP) {
    auto* landing = LandingManager::Instance.Get();
    if (!landing || landing->coupleLevels.empty()) return;
    const auto& levels = landing->coupleLevels;
    const int points = landing->combainedXPoints;
    int level = 0;
    for (size_t i = 0; i < levels.size(); ++i) {
        if (points >= levels[i].targetXPoints) level = static_cast<int>(i);
    }
    const int shown = SettedXP == 0 ? 0 : points;
    // Ten levels are expected; a shorter table has its last entry as the top.
    const int top = std::min(9, static_cast<int>(levels.size()) - 1);
    const int n = level + 1 <= 9 ? level + 1 : level;
    const int next = level + 1 <= top ? level + 1 : level;
    const int from = levels[level].targetXPoints, to = levels[next].targetXPoints;
    // The top level (no further target) and a level whose next target is its own are full.
    const float fill = to > from ? std::clamp(static_cast<float>(shown - from) / static_cast<float>(to - from), 0.f, 1.f)
                                 : 1.f;
    const auto name = LxLocManager::text("Milestone/milestoneName" + std::to_string(n));
    const auto description = LxLocManager::text("Milestone/milestoneDes" + std::to_string(n));
    const auto progress = std::to_string(shown) + "/" + std::to_string(to);
    const bool hasIcon = level < static_cast<int>(landing->coupleLevelIcon.size());
    const LandingManager::CoupleLevelIcon icon = hasIcon ? landing->coupleLevelIcon[level] : LandingManager::CoupleLevelIcon{};
    Fill(milestoneView, icon.normalInside, name, description, progress, fill);
    Fill(goldenView, icon.golden, name, description, progress, fill);
    HomeLinks::ShowLevelBadge(name, icon.normalOutside);
}
