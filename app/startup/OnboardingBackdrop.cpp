/*
 * Polls the step screens in LateUpdate and makes the backdrop's opacity and touch blocking follow
 * them.
 */
#include "app/startup/OnboardingBackdrop.h"

void OnboardingBackdrop::LateUpdate() {
    auto* group = backdrop.Get();
    if (!group) return;
    bool shown = false;
    for (auto& step : steps) {
        if (auto* s = step.Get(); s && s->activeSelf()) shown = true;
    }
    group->alpha = shown ? 1.f : 0.f;
    group->blocksRaycasts = shown;
}
