#pragma once
// A scrolling area: dragging moves the content inside the viewport; released, it keeps moving
// with its velocity and slows down (inertia) on the frame clock; past its ends it springs back
// (elastic), stops hard (clamped) or goes anywhere (unrestricted). Normalized position is 0..1
// per axis: x 0 at the left, y 1 at the top. A drag moves it only along the axis the drag is locked
// to, and a drag along an axis it does not scroll goes on to a scroller above it.
#include "engine/core/RectTransform.h"
#include "engine/ui/Event.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class ScrollView : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IAxisDragHandler {
  public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;  // this object's rect when unset
    bool horizontal = false;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    Vec2 velocity{0, 0};              // canvas units per second
    Event<Vec2> onValueChanged;

    Vec2 normalizedPosition();
    void SetNormalizedPosition(Vec2 p);
    float horizontalNormalizedPosition();
    float verticalNormalizedPosition();
    void SetHorizontalNormalizedPosition(float v) { SetNormalized(v, 0); }
    void SetVerticalNormalizedPosition(float v) { SetNormalized(v, 1); }
    bool isDragging() const { return dragging_; }
    void StopMovement() { velocity = {0, 0}; }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    bool DragsAlong(int axis) const override { return axis == 0 ? horizontal : vertical; }
    void LateUpdate() override;
    void OnEnable() override;
    void OnDisable() override;

  private:
    RectTransform* View();
    void UpdateBounds();
    Vec2 CalculateOffset(Vec2 delta) const;
    void SetContentAnchoredPosition(Vec2 p);
    void SetNormalized(float v, int axis);
    float NormalizedOnAxis(int axis);

    Rect viewBounds_, contentBounds_;
    Rect prevViewBounds_, prevContentBounds_;
    Vec2 prevPosition_;
    bool hasPrev_ = false;
    bool dragging_ = false;
    Vec2 pointerStart_, contentStart_;
};

}  // namespace engine
