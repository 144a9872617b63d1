#pragma once
// The chainable part every screen builder shares: geometry, colour, alpha group, layout and
// canvas settings. A builder converts to the object (SceneObject&) and to Handles of the object,
// its RectTransform and its main component.
#include <functional>
#include <string_view>
#include <type_traits>

#include "engine/core/Geometry.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/ContentSizeFitter.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/Mask.h"

namespace engine::ui {

template <class Derived, class T>
class BuilderBase {
  public:
    BuilderBase(SceneObject& o, T& main) : obj_(&o), main_(&main) {}

    SceneObject& object() const { return *obj_; }
    T& component() const { return *main_; }
    RectTransform& rect() const { return obj_->Rect(); }
    T* operator->() const { return main_; }
    operator SceneObject&() const { return *obj_; }
    template <class U>
    requires(std::is_base_of_v<U, T> || std::is_same_v<U, SceneObject> || std::is_same_v<U, RectTransform>)
    operator Handle<U>() const {
        if constexpr (std::is_same_v<U, SceneObject>) {
            return Handle<U>(obj_);
        } else if constexpr (std::is_same_v<U, RectTransform>) {
            return Handle<U>(&obj_->Rect());
        } else {
            return Handle<U>(static_cast<U*>(main_));
        }
    }

    Derived Size(float w, float h) { return rect().sizeDelta = {w, h}, self(); }
    Derived Width(float w) { return rect().sizeDelta.x = w, self(); }
    Derived Height(float h) { return rect().sizeDelta.y = h, self(); }
    // The anchored position (pivot relative to the anchors).
    Derived At(float x, float y) { return rect().anchoredPosition = {x, y}, self(); }
    Derived Anchor(float x, float y) { return rect().anchorMin = rect().anchorMax = {x, y}, self(); }
    Derived Anchors(Vec2 min, Vec2 max) { return rect().anchorMin = min, rect().anchorMax = max, self(); }
    Derived Pivot(float x, float y) { return rect().pivot = {x, y}, self(); }
    // Fills the parent, inset by the margins.
    Derived Stretch(float left = 0, float bottom = 0, float right = 0, float top = 0) {
        auto& r = rect();
        r.anchorMin = {0, 0};
        r.anchorMax = {1, 1};
        r.sizeDelta = {0, 0};
        r.anchoredPosition = {0, 0};
        r.SetOffsetMin({left, bottom});
        r.SetOffsetMax({-right, -top});
        return self();
    }
    // Full width of the parent (with margins), height and position kept.
    Derived StretchWidth(float left = 0, float right = 0) {
        auto& r = rect();
        r.anchorMin.x = 0;
        r.anchorMax.x = 1;
        r.sizeDelta.x = -(left + right);
        r.anchoredPosition.x = left - (left + right) * r.pivot.x;
        return self();
    }
    Derived StretchHeight(float bottom = 0, float top = 0) {
        auto& r = rect();
        r.anchorMin.y = 0;
        r.anchorMax.y = 1;
        r.sizeDelta.y = -(bottom + top);
        r.anchoredPosition.y = bottom - (bottom + top) * r.pivot.y;
        return self();
    }
    Derived Scale(float s) { return rect().localScale = {s, s, 1}, self(); }
    Derived Rotation(float degrees) { return rect().localRotation = degrees, self(); }
    Derived Active(bool a) { return obj_->SetActive(a), self(); }

    // Colour of the main graphic; an object without one gets an Image of that colour.
    Derived Color(::engine::Color c) { return MainGraphic().color = c, self(); }
    Derived Color(const char* hex) { return Color(::engine::Color::Hex(hex)); }
    Derived Raycast(bool target) { return MainGraphic().raycastTarget = target, self(); }

    Derived Alpha(float a, bool interactable = true, bool blocksRaycasts = true) {
        auto& g = Get<AlphaGroup>();
        g.alpha = a;
        g.interactable = interactable;
        g.blocksRaycasts = blocksRaycasts;
        return self();
    }
    Derived Canvas(int sortOrder, bool overrideSorting = true) {
        auto& c = Get<::engine::Canvas>();
        c.sortOrder = sortOrder;
        c.overrideSorting = overrideSorting;
        return self();
    }
    Derived Clip() { return Get<Mask>(), self(); }

    // Sizes this object as a child of a layout group sees it (negative: unset).
    Derived Preferred(float w, float h) { return Get<LayoutElement>().PreferredSize(w, h), self(); }
    Derived Min(float w, float h) { return Get<LayoutElement>().MinSize(w, h), self(); }
    Derived Flexible(float w, float h) { return Get<LayoutElement>().Flexible(w, h), self(); }
    Derived IgnoreLayout() { return Get<LayoutElement>().ignoreLayout = true, self(); }
    Derived Fit(bool horizontal, bool vertical) {
        auto& f = Get<ContentSizeFitter>();
        using M = ContentSizeFitter::FitMode;
        f.horizontalFit = horizontal ? M::PreferredSize : M::Unconstrained;
        f.verticalFit = vertical ? M::PreferredSize : M::Unconstrained;
        return self();
    }

    // Adds (or finds) a component and lets the caller set it up.
    template <class C, class F>
    Derived With(F&& setup) {
        setup(Get<C>());
        return self();
    }

  protected:
    Derived& self() { return static_cast<Derived&>(*this); }
    template <class C>
    C& Get() {
        if (auto* c = obj_->GetComponent<C>()) return *c;
        return obj_->AddComponent<C>();
    }
    Graphic& MainGraphic() {
        if constexpr (std::is_base_of_v<Graphic, T>) {
            return *main_;
        } else {
            if (auto* g = obj_->GetComponent<Graphic>()) return *g;
            return obj_->AddComponent<::engine::Image>();
        }
    }

    SceneObject* obj_;
    T* main_;
};

}  // namespace engine::ui
