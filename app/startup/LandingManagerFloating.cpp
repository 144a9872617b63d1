// The landing controller's floating panel (the pairing sheet), which slides up from below the
// screen over the bar and back down.
#include "app/startup/LandingManager.h"
#include "engine/tween/Tween.h"

namespace {

constexpr float kFloatingShownY = 0;
constexpr float kFloatingParkedY = -2500;
constexpr double kFloatingSlideSeconds = 0.5;

}  // namespace

void LandingManager::OpenPackFloating(bool /*fromCategory*/) {
    EnsurePairingSheet();
    currentfloating = floatingPairing;
    DisableNav();
    auto* panel = floatingPairing.Get();
    if (!panel) return;
    panel->object().SetActive(true);
    engine::Tween::Kill(*panel);
    engine::Tween::MoveY(*panel, kFloatingShownY, kFloatingSlideSeconds);
}

void LandingManager::CloseFloating() {
    EnsurePairingSheet();
    if (!currentfloating) currentfloating = floatingPairing;
    currentScreen = "Main";
    if (auto* landing = Instance.Get()) landing->EnableNav();
    auto* panel = currentfloating.Get();
    if (!panel) return;
    engine::Tween::Kill(*panel);
    engine::Handle<LandingManager> self(this);
    engine::Tween::MoveY(*panel, kFloatingParkedY, kFloatingSlideSeconds).OnComplete([self] {
        auto* me = self.Get();
        if (!me) return;
        // The sheet leaves the screen for good only if no other panel took its place meanwhile.
        auto* sheet = me->floatingPairing.Get();
        if (sheet && me->currentfloating.Get() == sheet) sheet->object().SetActive(false);
    });
}

bool LandingManager::PairingSheetOpen() const {
    auto* panel = floatingPairing.Get();
    return panel && panel->object().activeSelf();
}
