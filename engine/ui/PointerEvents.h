#pragma once
// Pointer handlers a behaviour can implement. Each event goes to the first object, from the
// touched one up through its parents, with a handler for it, and to every such handler there
// (see PointerDispatch).
#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"

namespace engine {

struct PointerEventData {
    int pointerId = 0;
    Vec2 position;       // reference-screen coordinates
    Vec2 delta;          // since the previous event of this pointer
    Vec2 pressPosition;  // where the pointer went down
    double pressTime = 0;
    bool dragging = false;
    bool eligibleForClick = false;
    int clickCount = 0;
    Handle<SceneObject> pointerEnter;  // what the hit test found under the pointer
    Handle<SceneObject> pointerPress;  // the object that received the down (or the click handler)
    Handle<SceneObject> pointerDrag;   // the object that receives drags
    // The axis a drag is locked to once it has begun (0 horizontal, 1 vertical; -1 before).
    int dragAxis = -1;
    // A handler may set this to stop an event bubbling where the engine bubbles (scrolls).
    bool used = false;
};

class IPointerDownHandler {
  public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
  public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
  public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
class IInitializePotentialDragHandler {
  public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
  public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
  public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
// A drag handler that moves along certain axes only says which: a drag locked to another axis
// goes on to a handler above it (a horizontal carousel inside a vertical list).
class IAxisDragHandler {
  public:
    virtual ~IAxisDragHandler() = default;
    virtual bool DragsAlong(int axis) const = 0;
};
class IEndDragHandler {
  public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

}  // namespace engine
