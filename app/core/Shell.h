#pragma once
// The small operations every screen shares: the bottom bar, the couple's experience points, the
// press animation of a button and the analytics parameters most events carry. Every floor of the
// app may call them; the landing controller implements them (app/startup/LandingManagerShell.cpp),
// so a screen needs nothing of the landing's header for them. The bar and the points do nothing
// while no landing controller exists.
#include <optional>

#include "app/core/LudraAnalyticsManager.h"

namespace engine {
class Button;
class SceneObject;
}  // namespace engine

class Shell {
  public:
    // The common analytics parameters: "first", "userCountry", "playingLanguage", "paired",
    // "sessionCount".
    static LudraAnalyticsManager::Params GetEventNormalParameters();

    // Shows the bottom bar where the current page allows it (home and settings, no popup open).
    static void EnableNav();
    static void DisableNav();

    // Recomputes the couple's points, shows them on every label, saves them and opens the golden
    // popup at a new level. Returns at once; a non-zero `xp` replaces this user's points.
    static void UpdateXPointsUI(int xp);
    // This user's experience points; none while no landing controller exists.
    static std::optional<int> XPoints();
    // Adds `points` to this user's points and shows them as UpdateXPointsUI(0) does.
    static void AddXPoints(int points);

    // The press animation: the "PressButton" trigger on the animator of the button's parent.
    static void OutroButtonAnimation(engine::Button* button);
    // Gives `holder` the animator OutroButtonAnimation plays (a short press to 0.96 and back).
    static void AddPressAnimation(engine::SceneObject& holder);
};
