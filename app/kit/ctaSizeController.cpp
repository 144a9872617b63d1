#include "app/kit/ctaSizeController.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Label.h"

// The first enable is the start; every later enable fits again.
void ctaSizeController::OnEnable() { StartRoutine(SizingRoutine()); }

engine::Routine ctaSizeController::SizingRoutine() {
    co_await engine::NextFrame();
    Fit();
}

void ctaSizeController::Fit() {
    auto* text = rectText.Get();
    auto* button = rectButton.Get();
    if (!text || !button) return;
    float w = text->rect().width + static_cast<float>(margin);
    if (w < static_cast<float>(min)) {
        w = static_cast<float>(min);
    } else if (w > static_cast<float>(max)) {
        if (auto* fitter = sizeFilter.Get()) fitter->SetEnabled(false);
        text->SetSizeWithCurrentAnchors(0, static_cast<float>(max - margin));
        if (auto* label = text->object().GetComponent<engine::Label>()) {
            // Shrinks from the size it had down to the smallest readable one.
            if (!label->autoSize) label->maxFontSize = label->fontSize;
            label->autoSize = true;
        }
        w = static_cast<float>(max);
    }
    button->SetSizeWithCurrentAnchors(0, w);
}
