#include "engine/ui/Toggle.h"

#include "engine/ui/ToggleGroup.h"

namespace engine {

void Toggle::Set(bool value, bool notify) {
    if (isOn_ == value) return;
    ToggleGroup* g = group_.Get();
    isOn_ = value;
    if (auto* gr = graphic.Get()) gr->enabled = isOn_;
    if (isOn_ && g) g->NotifyOn(this);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (auto* old = group_.Get()) old->Unregister(this);
    group_ = g;
    if (g) {
        g->Register(this);
        if (isOn_) g->NotifyOn(this);
    }
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!IsInteractable()) return;
    // In a group that must keep one on, tapping the one that is on leaves it on.
    if (auto* g = group_.Get(); isOn_ && g && !g->allowSwitchOff) return;
    SetIsOn(!isOn_);
}

void Toggle::OnEnable() {
    if (auto* gr = graphic.Get()) gr->enabled = isOn_;
}

void Toggle::OnDestroy() {
    if (auto* g = group_.Get()) g->Unregister(this);
}

}  // namespace engine
