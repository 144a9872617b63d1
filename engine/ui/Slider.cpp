/*
 * Holds a number within a range and shows it by moving the anchors of a fill and a handle. Every
 * change of value ends in Set, which clamps, rounds, stores, redraws and then notifies. Pointer
 * input first becomes a fraction of the travel area, then a value.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"

namespace engine {

void Slider::Set(float v, bool notify) {
    // std::clamp needs its low bound first, so a slider with min above max still works.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = std::clamp(v, lo, hi);
    if (whole_) v = std::round(v);
    bool changed = v != value_;
    value_ = v;
    UpdateVisuals();
    // Comes last, so a listener already sees the new value and the moved anchors.
    if (changed && notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (max_ == min_) return 0;
    // Also holds for a reversed range: min 10, max 0, value 4 gives -6 / -10 = 0.6.
    return std::clamp((value_ - min_) / (max_ - min_), 0.f, 1.f);
}

void Slider::SetNormalizedValue(float n) { SetValue(min_ + (max_ - min_) * std::clamp(n, 0.f, 1.f)); }

void Slider::UpdateVisuals() {
    float n = normalizedValue();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    auto setAxis = [axis](RectVec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
    if (auto* f = fillRect.Get()) {
        if (reverse) {
            // The fill grows from the far end: at n = 0.25 it spans 0.75 to 1.
            setAxis(f->anchorMin, 1 - n);
            setAxis(f->anchorMax, 1);
        } else {
            setAxis(f->anchorMin, 0);
            setAxis(f->anchorMax, n);
        }
    }
    if (auto* h = handleRect.Get()) {
        float at = reverse ? 1 - n : n;
        setAxis(h->anchorMin, at);
        setAxis(h->anchorMax, at);
    }
}

void Slider::SetFromPointer(Vec2 p) {
    if (!IsInteractable()) return;
    // The handle's travel is the parent rect of the fill (or this rect when there is none).
    const RectTransform* area = &object().Rect();
    if (auto* f = fillRect.Get(); f && f->object().parent()) area = &f->object().parent()->Rect();
    Rect r = area->WorldRect();
    bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    // World position turned into a share of the area; an area without size gives 0 instead of
    // dividing by zero.
    float n =
        vertical ? (r.height > 0 ? (p.y - r.y) / r.height : 0) : (r.width > 0 ? (p.x - r.x) / r.width : 0);
    n = std::clamp(n, 0.f, 1.f);
    SetNormalizedValue(reverse ? 1 - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnDrag(PointerEventData& e) { SetFromPointer(e.position); }
void Slider::OnInitializePotentialDrag(PointerEventData&) {}

}  // namespace engine
