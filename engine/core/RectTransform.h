#pragma once
// Geometry of a scene object in canvas units of the 1080 x 2340 reference screen. World space has
// its origin at the centre of the screen with y upwards, so the screen spans x in [-540, 540]
// and y in [-1170, 1170]. A root's parent rectangle is the screen.
//
// The world rectangle, position and scale are kept once computed: writing any field of a
// transform (whole or one coordinate: `anchoredPosition.x += 3`), or moving it to another parent,
// marks it and everything below it for recomputing on the next read.
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"
#include "engine/core/RectField.h"

namespace engine {

class RectTransform : public Component {
  public:
    RectTransform() = default;

    RectVec2 anchorMin{this, {0.5f, 0.5f}};
    RectVec2 anchorMax{this, {0.5f, 0.5f}};
    RectVec2 pivot{this, {0.5f, 0.5f}};
    RectVec2 anchoredPosition{this, {0, 0}};
    RectVec2 sizeDelta{this, {100, 100}};
    RectVec3 localScale{this, {1, 1, 1}};
    RectScalar localRotation{this, 0};  // about z, degrees

    // The rectangle in the object's own space, relative to its pivot.
    Rect rect() const { return Fresh().rect_; }
    // The rectangle this object is laid out in (the parent's rect, or the screen).
    Rect ParentRect() const;
    // The rectangle on the reference screen, with the scales of every ancestor applied.
    Rect WorldRect() const { return Fresh().worldRect_; }
    // The pivot on the reference screen.
    Vec2 WorldPosition() const { return Fresh().worldPosition_; }
    void SetWorldPosition(Vec2 p);
    Vec2 WorldScale() const { return Fresh().worldScale_; }

    Vec2 offsetMin() const { return Vec2(anchoredPosition) - Vec2::Scale(sizeDelta, pivot); }
    Vec2 offsetMax() const {
        return Vec2(anchoredPosition) + Vec2::Scale(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y});
    }
    void SetOffsetMin(Vec2 v);
    void SetOffsetMax(Vec2 v);

    // Stretches to the parent's rectangle with no margins.
    void StretchToParent();
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    void SetParent(SceneObject* parent);
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    int GetSiblingIndex() const;
    size_t childCount() const;
    RectTransform* GetChild(size_t index) const;

    // Drops the kept geometry of this transform and of every transform below it. Fields call it
    // when written, the scene object when it changes parent.
    void MarkDirty();
    // Bumped on every change of geometry anywhere: a renderer can tell a frame where nothing moved.
    static inline uint64_t geometryVersion = 0;

  private:
    const RectTransform& Fresh() const {
        if (dirty_) Recompute();
        return *this;
    }
    void Recompute() const;

    // Kept geometry: valid while dirty_ is false. A clean transform has clean ancestors.
    mutable bool dirty_ = true;
    mutable Rect rect_;
    mutable Rect worldRect_;
    mutable Vec2 worldPosition_;
    mutable Vec2 worldScale_{1, 1};
};

inline RectScalar& RectScalar::operator=(float v) {
    if (v != value_ || v != v) {
        value_ = v;
        if (owner_) owner_->MarkDirty();
    }
    return *this;
}

}  // namespace engine
