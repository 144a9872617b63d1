/*
 * Looks up the label on the third child at each use, and does nothing when that child or its label
 * is absent.
 */
#include "app/kit/CTATextSize.h"

#include "app/core/LxLocManager.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"
#include "engine/ui/LayoutRebuilder.h"

engine::Label* CTATextSize::Text() const {
    auto* third = object().GetChild(2);
    return third ? third->GetComponent<engine::Label>() : nullptr;
}

void CTATextSize::Start() {
    auto* label = Text();
    if (!label) return;
    auto& rect = label->object().Rect();
    // Layout is rebuilt first so the preferred sizes are read afterwards.
    engine::ForceRebuildLayout(rect);
    rect.sizeDelta = {label->preferredWidth(), label->preferredHeight()};
}

void CTATextSize::ChangeText() {
    if (auto* label = Text()) label->SetText(LxLocManager::text("Pairing/startPlaying"));
}
