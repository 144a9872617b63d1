/*
 * Keeps a group's toggles exclusive: a toggle that turns on reports here, and the others that are
 * on go off through SetIsOn, so their listeners hear of it. Entries whose handle yields null are
 * skipped until Unregister sweeps them out.
 */
#include "engine/ui/ToggleGroup.h"

#include <algorithm>

#include "engine/ui/Toggle.h"

namespace engine {

void ToggleGroup::Register(Toggle* t) {
    for (auto& h : toggles_) {
        if (h.Get() == t) return;
    }
    toggles_.emplace_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase_if(toggles_, [t](const Handle<Toggle>& h) { return !h.Get() || h.Get() == t; });
}

void ToggleGroup::NotifyOn(Toggle* t) {
    // Loops over a copy because SetIsOn runs listeners, and one that registers or unregisters a
    // toggle would invalidate iterators into toggles_.
    auto list = toggles_;
    for (auto& h : list) {
        if (auto* o = h.Get(); o && o != t && o->isOn()) o->SetIsOn(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return ActiveToggle() != nullptr; }

Toggle* ToggleGroup::ActiveToggle() const {
    for (auto& h : toggles_) {
        if (auto* o = h.Get(); o && o->isOn()) return o;
    }
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff() {
    bool keep = allowSwitchOff;
    allowSwitchOff = true;
    auto list = toggles_;
    for (auto& h : list) {
        if (auto* o = h.Get()) o->SetIsOn(false);
    }
    allowSwitchOff = keep;
}

}  // namespace engine
