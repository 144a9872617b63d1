#pragma once
// Geometry of a scene object in canvas units of the 1080 x 2340 reference screen. World space has
// its origin at the centre of the screen with y upwards, so the screen spans x in [-540, 540]
// and y in [-1170, 1170]. A root's parent rectangle is the screen.
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

class RectTransform : public Component {
  public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};
    Vec3 localScale{1, 1, 1};
    float localRotation = 0;  // about z, degrees

    // The rectangle in the object's own space, relative to its pivot.
    Rect rect() const;
    // The rectangle this object is laid out in (the parent's rect, or the screen).
    Rect ParentRect() const;
    // The rectangle on the reference screen, with the scales of every ancestor applied.
    Rect WorldRect() const;
    // The pivot on the reference screen.
    Vec2 WorldPosition() const;
    void SetWorldPosition(Vec2 p);
    Vec2 WorldScale() const;

    Vec2 offsetMin() const { return anchoredPosition - Vec2::Scale(sizeDelta, pivot); }
    Vec2 offsetMax() const {
        return anchoredPosition + Vec2::Scale(sizeDelta, Vec2{1 - pivot.x, 1 - pivot.y});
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

  private:
    // Position of the pivot in the parent's space (relative to the parent's pivot).
    Vec2 LocalPivotPosition() const;
};

}  // namespace engine
