#pragma once
// Routes touches and keys the way a touch screen does: each touch phase brings layout up to date
// once, asks the widgets' hit test (engine/ui HitTest) what lies under the finger and hands the
// event to PointerDispatch, which finds the handlers. Tests and automation use the same path, so a
// tap on a button under an overlay reaches the overlay, as it would for a person. Positions are
// reference-screen coordinates (origin at the centre, y up); nothing is hit off the screen. A drag
// begins once the finger has moved dragThreshold and locks to the axis it moved most along.
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Key.h"
#include "engine/input/Touch.h"

namespace engine {

class TextInput;

// What a tap reached.
struct TapResult {
    Vec2 position;
    Handle<SceneObject> hit;       // the topmost touchable object under the point, if any
    Handle<SceneObject> receiver;  // the object whose click handler took the tap, if any

    bool received() const { return receiver.Get() != nullptr; }
    explicit operator bool() const { return received(); }
    bool Reached(const SceneObject& o) const { return receiver.Get() == &o; }
    bool Reached(const Component& c) const { return receiver.Get() == &c.object(); }
};

class Input {
  public:
    // Movement (canvas units) after which a press becomes a drag.
    static inline float dragThreshold = 10;

    // The topmost touchable object at `p`, or null.
    static SceneObject* Raycast(Vec2 p);
    // Every touchable object at `p`, topmost first.
    static std::vector<SceneObject*> RaycastAll(Vec2 p);

    // Low-level pointer events; a test may interleave frames between them.
    static void PointerDown(Vec2 p, int pointerId = 0);
    static void PointerMove(Vec2 p, int pointerId = 0);
    static TapResult PointerUp(Vec2 p, int pointerId = 0);
    // The system took the touch away: ends drags, no click.
    static void PointerCancel(int pointerId = 0);
    static bool IsPointerDown(int pointerId = 0);

    // A press and release at one point, within one frame.
    static TapResult TapAt(Vec2 p);
    // Taps the centre of the object; nothing is tapped when the object is not active.
    static TapResult Tap(const SceneObject& obj);
    static TapResult Tap(const Component& c) { return Tap(c.object()); }
    // Presses at `from`, moves to `to` over `frames` frames (stepping the runtime once per frame)
    // and releases at `to`.
    static void Drag(Vec2 from, Vec2 to, int frames = 10);
    static void DragFor(Vec2 from, Vec2 to, double seconds);
    // A quick drag released while moving: scroll views keep going.
    static void Fling(Vec2 from, Vec2 to, int frames = 3);
    // How multi-frame gestures step a frame; by default the current runtime ticks 1/60 s.
    static void SetStepper(std::function<void()> stepOneFrame);

    // Touches as behaviours read them in Update. A touch injected between frames shows its phase
    // during the next frame; Ended touches are gone the frame after.
    static int touchCount();
    static Touch GetTouch(int index);
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButton(int button);
    static bool GetMouseButtonUp(int button);
    static Vec2 mousePosition();

    // Keys. PressKey goes to the focused text input (Return submits, Backspace deletes...) and
    // is seen by GetKeyDown during the next frame.
    static bool PressKey(Key key);
    static void KeyDown(Key key);
    static void KeyUp(Key key);
    static bool GetKeyDown(Key key);
    static bool GetKey(Key key);
    static bool GetKeyUp(Key key);
    // Types into the focused text input; false when none has focus. "\n" presses Return.
    static bool TypeText(std::string_view text);

    static TextInput* focusedInput();
    // Forgets every pointer, touch and key (a new runtime starts clean).
    static void Reset();

  private:
    static void Press(Vec2 p, int pointerId, SceneObject* hit);
};

}  // namespace engine
