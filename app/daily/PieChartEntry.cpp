#include "app/daily/PieChartEntry.h"

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

void PieChartEntry::Update() {
    auto* pivot = me.Get();
    auto* slice = parent.Get();
    if (!pivot || !slice) return;
    auto* image = slice->GetComponent<engine::Image>();
    float fill = image ? image->fillAmount : 0.f;
    pivot->Rect().localRotation = 90.f - 180.f * fill;
    // Only turns about z exist here: the text takes the opposite of both turns above it.
    if (auto* text = child.Get()) {
        text->Rect().localRotation = -pivot->Rect().localRotation - slice->Rect().localRotation;
    }
}

void PieChartEntry::SetupTextToString(const std::string& s) {
    if (auto* text = child.Get()) {
        if (auto* label = text->GetComponentInChildren<engine::Label>(true)) label->SetText(s);
    }
}
