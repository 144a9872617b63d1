/*
 * Turns injected pointer and key events into handler calls and keeps the touch and key records
 * that behaviours poll. A press fixes which objects hear its down and click; moves may turn it
 * into a drag; a release or cancel removes the pointer and closes what was opened. Both paths
 * share one file-level state, where touch and key records carry the frame numbers that decide how
 * long a change is seen.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <set>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/HitTest.h"
#include "engine/ui/PointerDispatch.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Pointer {
    PointerEventData data;
    // What the press landed on, and the objects whose handlers hear its down/up, click and drag.
    Handle<SceneObject> hit, down, click, drag;
};

struct TouchRecord {
    Touch touch;
    int64_t frame;  // the frame count when its phase was last set
};

struct KeyRecord {
    // The default of -10 keeps a new record from looking fresh at frame 0, since 0 <= -10 + 1 is
    // false.
    int64_t downFrame = -10, upFrame = -10;
    bool held = false;
};

struct State {
    std::map<int, Pointer> pointers;
    std::vector<TouchRecord> touches;
    std::map<Key, KeyRecord> keys;
    std::function<void()> stepper;
} state;

// A phase set while frame F was current is seen during frame F and F + 1.
bool Fresh(int64_t frame) { return Time::frameCount <= frame + 1; }

// Run before the touches are read or changed, so no per-frame hook is needed. A touch that began
// in frame 5 and does not move reads as Began in 5 and 6 and becomes Stationary in 7.
void AgeTouches() {
    // Finished touches go first; the loop below would otherwise turn them Stationary and they
    // would never leave.
    std::erase_if(state.touches, [](const TouchRecord& t) {
        return !Fresh(t.frame) &&
               (t.touch.phase == TouchPhase::Ended || t.touch.phase == TouchPhase::Canceled);
    });
    for (auto& t : state.touches) {
        if (!Fresh(t.frame) && t.touch.phase != TouchPhase::Stationary) {
            t.touch.phase = TouchPhase::Stationary;
            t.touch.deltaPosition = {0, 0};
        }
    }
}

// Began adds a new record even while an Ended one for the same finger is still shown, so a quick
// second tap gives two records. Another phase with no live record opens one first.
void SetTouch(int id, Vec2 p, TouchPhase phase) {
    AgeTouches();
    auto it = std::find_if(state.touches.begin(), state.touches.end(), [id](const TouchRecord& t) {
        return t.touch.fingerId == id && t.touch.phase != TouchPhase::Ended;
    });
    if (phase == TouchPhase::Began || it == state.touches.end()) {
        Touch t;
        t.fingerId = id;
        t.position = t.rawPosition = p;
        t.phase = TouchPhase::Began;
        state.touches.push_back({t, Time::frameCount});
        if (phase == TouchPhase::Began) return;
        it = std::prev(state.touches.end());
    }
    Touch& t = it->touch;
    // Movements within one frame add up, and a touch that began this frame stays Began.
    bool sameFrame = it->frame == Time::frameCount;
    // Moves of 3 and then 4 units in one frame give a delta of 7; the first move of a later frame
    // starts again from zero. This reads the old position, so it must come before the next line.
    t.deltaPosition = (sameFrame ? t.deltaPosition : Vec2{0, 0}) + (p - t.position);
    t.position = p;
    if (!(phase == TouchPhase::Moved && sameFrame && t.phase == TouchPhase::Began)) t.phase = phase;
    it->frame = Time::frameCount;
}

// Input's own state goes with the runtime that it served.
bool attached = false;
// Ties the input state to a runtime's lifetime: destroying the attachment resets the state and
// lets the next runtime attach.
struct Attachment {
    ~Attachment() {
        attached = false;
        Input::Reset();
    }
};

void Attach() {
    UiSystem::Ensure();
    if (attached) return;
    Runtime* rt = Runtime::TryCurrent();
    if (!rt) return;
    attached = true;
    auto attachment = std::make_shared<Attachment>();
    // The empty hook exists to own the attachment, which goes when the runtime drops its hooks.
    rt->AddHook(Runtime::Phase::Shutdown, [attachment] {});
}

// Layout brought up to date and the topmost object at `p`: once per touch phase.
SceneObject* HitAt(Vec2 p) {
    Attach();
    UiSystem::PrepareForInput();
    return HitTest::Top(p);
}

using D = PointerDispatch;

void SendUp(Pointer& ptr) {
    D::Send<IPointerUpHandler>(ptr.down.Get(), [&](IPointerUpHandler& h) { h.OnPointerUp(ptr.data); });
}

void SendEndDrag(Pointer& ptr) {
    if (!ptr.data.dragging) return;
    D::Send<IEndDragHandler>(ptr.drag.Get(), [&](IEndDragHandler& h) { h.OnEndDrag(ptr.data); });
}

// Past the threshold the drag locks to the axis it moved most along and goes to the object that
// moves that way; a press it takes away from a button under the finger gets no click.
void BeginDrag(Pointer& ptr, Vec2 p) {
    PointerEventData& e = ptr.data;
    Vec2 moved = p - e.pressPosition;
    // A press at (0, 0) moved to (6, 8) has gone 10 units and locks to axis 1; equal movement
    // picks axis 0.
    e.dragAxis = std::abs(moved.x) >= std::abs(moved.y) ? 0 : 1;
    SceneObject* target = D::DragTarget(ptr.hit.Get(), e.dragAxis);
    ptr.drag = target;
    e.pointerDrag = target;
    if (!target) return;  // nothing moves that way: the press stays a press
    e.dragging = true;
    D::Send<IBeginDragHandler>(target, [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
    // An object that takes both the press and the drag keeps its press. Otherwise the pressed
    // object hears its up now, before down is cleared, so PointerUp does not send it a second one.
    if (e.pointerPress.Get() != target) {
        SendUp(ptr);
        ptr.down = nullptr;
        ptr.click = nullptr;
        e.pointerPress = nullptr;
        e.eligibleForClick = false;
    }
}

void Step() {
    if (state.stepper) {
        state.stepper();
    } else if (auto* rt = Runtime::TryCurrent()) {
        rt->Tick(1.0 / 60.0);
    }
}

}  // namespace

SceneObject* Input::Raycast(Vec2 p) { return HitAt(p); }

std::vector<SceneObject*> Input::RaycastAll(Vec2 p) {
    Attach();
    UiSystem::PrepareForInput();
    return HitTest::All(p);
}

void Input::PointerDown(Vec2 p, int id) {
    // A second press with the same id cancels the first, so handlers that heard a down also hear
    // an up.
    if (state.pointers.count(id)) PointerCancel(id);
    Press(p, id, HitAt(p));
}

// Takes the hit from the caller so that Tap can use one layout pass for both the centre and the
// hit.
void Input::Press(Vec2 p, int id, SceneObject* hit) {
    Pointer& ptr = state.pointers[id];
    PointerEventData& e = ptr.data;
    e.pointerId = id;
    e.position = e.pressPosition = p;
    e.pressTime = Time::unscaledTime;
    e.eligibleForClick = true;
    e.pointerEnter = hit;
    ptr.hit = hit;
    SetTouch(id, p, TouchPhase::Began);

    // A press anywhere but on the focused text input ends its editing.
    if (auto* f = TextInput::focused()) {
        bool onIt = false;
        for (auto* o = hit; o && !onIt; o = o->parent()) onIt = o == &f->object();
        if (!onIt) f->DeactivateInputField();
    }

    ptr.down = D::Target<IPointerDownHandler>(hit);
    ptr.click = D::Target<IPointerClickHandler>(hit);
    e.pointerPress = ptr.down.Get() ? ptr.down.Get() : ptr.click.Get();
    e.pointerDrag = D::Target<IDragHandler>(hit);
    D::Send<IPointerDownHandler>(ptr.down.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    // Every object that could take the drag stops moving under the finger (a flung list stops).
    for (SceneObject* o = hit; o; o = o->parent()) {
        if (!D::Handles<IDragHandler>(*o)) continue;
        D::Send<IInitializePotentialDragHandler>(
            o, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
    }
}

void Input::PointerMove(Vec2 p, int id) {
    auto it = state.pointers.find(id);
    if (it == state.pointers.end()) return;
    Pointer& ptr = it->second;
    PointerEventData& e = ptr.data;
    e.delta = p - e.position;
    e.position = p;
    SetTouch(id, p, TouchPhase::Moved);
    // dragAxis stays set once chosen, so a press that found no drag target is not tried again. The
    // move that starts a drag also sends its first OnDrag.
    if (!e.dragging && e.dragAxis < 0 && (p - e.pressPosition).Length() >= dragThreshold) BeginDrag(ptr, p);
    if (e.dragging) D::Send<IDragHandler>(ptr.drag.Get(), [&](IDragHandler& h) { h.OnDrag(e); });
}

TapResult Input::PointerUp(Vec2 p, int id) {
    TapResult result;
    result.position = p;
    auto it = state.pointers.find(id);
    if (it == state.pointers.end()) return result;
    // A release away from the last position counts as a move first, so it can start a drag and
    // lose its click.
    if (!(it->second.data.position == p)) PointerMove(p, id);
    it = state.pointers.find(id);
    if (it == state.pointers.end()) return result;
    // Taken out of the map before the up and click handlers run, so they see the pointer as up and
    // may press it again.
    Pointer ptr = std::move(it->second);
    state.pointers.erase(it);
    PointerEventData& e = ptr.data;
    SceneObject* hit = HitAt(p);
    result.hit = hit;
    SetTouch(id, p, TouchPhase::Ended);

    SendUp(ptr);
    SceneObject* clickHere = D::Target<IPointerClickHandler>(hit);
    // The click needs press and release to lead to the same click handler object, not to the same
    // hit.
    if (e.eligibleForClick && clickHere && clickHere == ptr.click.Get()) {
        // The tap counts as received when a handler there takes it: a non-interactable widget
        // hears the click but does nothing with it.
        bool taken = false;
        // Worked out before the click is sent, because the click may itself disable the widget.
        for (auto& c : clickHere->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled() || !dynamic_cast<IPointerClickHandler*>(b)) continue;
            auto* sel = dynamic_cast<Selectable*>(b);
            taken = taken || !sel || sel->IsInteractable();
        }
        if (taken) result.receiver = clickHere;
        ++e.clickCount;
        D::Send<IPointerClickHandler>(clickHere, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    SendEndDrag(ptr);
    return result;
}

void Input::PointerCancel(int id) {
    auto it = state.pointers.find(id);
    if (it == state.pointers.end()) return;
    Pointer ptr = std::move(it->second);
    state.pointers.erase(it);
    SetTouch(id, ptr.data.position, TouchPhase::Canceled);
    SendUp(ptr);
    SendEndDrag(ptr);
}

bool Input::IsPointerDown(int id) { return state.pointers.count(id) > 0; }

TapResult Input::TapAt(Vec2 p) {
    PointerDown(p);
    return PointerUp(p);
}

TapResult Input::Tap(const SceneObject& obj) {
    if (!obj.activeInHierarchy()) {
        TapResult none;
        none.position = obj.Rect().WorldRect().center();
        return none;
    }
    // One layout pass for the press: the centre as laid out now, and what lies there.
    Attach();
    UiSystem::PrepareForInput();
    Vec2 centre = obj.Rect().WorldRect().center();
    if (state.pointers.count(0)) PointerCancel(0);
    Press(centre, 0, HitTest::Top(centre));
    return PointerUp(centre);
}

void Input::Drag(Vec2 from, Vec2 to, int frames) {
    frames = std::max(1, frames);
    PointerDown(from);
    Step();
    // With 4 frames from x = 0 to 100, the moves land on 25, 50, 75 and 100; with the step after
    // the press, five frames run.
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / frames;
        PointerMove(from + (to - from) * t);
        Step();
    }
    PointerUp(to);
}

void Input::DragFor(Vec2 from, Vec2 to, double seconds) {
    // Counts 60 frames a second and rounds: 0.25 s gives 15 frames, and 0 s still gives one.
    Drag(from, to, std::max(1, static_cast<int>(seconds * 60 + 0.5)));
}

void Input::Fling(Vec2 from, Vec2 to, int frames) { Drag(from, to, frames); }

void Input::SetStepper(std::function<void()> stepOneFrame) {
    Attach();
    state.stepper = std::move(stepOneFrame);
}

int Input::touchCount() {
    AgeTouches();
    return static_cast<int>(state.touches.size());
}

Touch Input::GetTouch(int index) {
    AgeTouches();
    // The default touch has phase Began, so callers check touchCount first.
    if (index < 0 || index >= static_cast<int>(state.touches.size())) return Touch{};
    return state.touches[index].touch;
}

bool Input::GetMouseButtonDown(int button) {
    return button == 0 && touchCount() > 0 && GetTouch(0).phase == TouchPhase::Began;
}
bool Input::GetMouseButton(int button) {
    if (button != 0 || touchCount() == 0) return false;
    auto ph = GetTouch(0).phase;
    return ph != TouchPhase::Ended && ph != TouchPhase::Canceled;
}
// A cancelled touch is neither held nor released, so no button-up is seen for it.
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && touchCount() > 0 && GetTouch(0).phase == TouchPhase::Ended;
}
Vec2 Input::mousePosition() { return touchCount() > 0 ? GetTouch(0).position : Vec2{}; }

void Input::KeyDown(Key key) {
    Attach();
    auto& k = state.keys[key];
    // A repeated KeyDown while held keeps the first frame, so GetKeyDown does not fire again.
    if (!k.held) k.downFrame = Time::frameCount;
    k.held = true;
}

void Input::KeyUp(Key key) {
    Attach();
    auto& k = state.keys[key];
    if (k.held) k.upFrame = Time::frameCount;
    k.held = false;
}

bool Input::GetKeyDown(Key key) {
    auto it = state.keys.find(key);
    return it != state.keys.end() && Fresh(it->second.downFrame);
}
bool Input::GetKey(Key key) {
    auto it = state.keys.find(key);
    // A release in frame 12 still reads as held in 12 and 13, so a key pressed and released
    // between frames is not missed.
    return it != state.keys.end() && (it->second.held || Fresh(it->second.upFrame));
}
bool Input::GetKeyUp(Key key) {
    auto it = state.keys.find(key);
    return it != state.keys.end() && Fresh(it->second.upFrame);
}

bool Input::PressKey(Key key) {
    KeyDown(key);
    KeyUp(key);
    if (auto* f = TextInput::focused()) {
        f->ProcessKey(key);
        return true;
    }
    return false;
}

// Splits at line breaks: two lines "ab" and "cd" type ab, press Return, then type cd into whatever
// has focus by then.
bool Input::TypeText(std::string_view text) {
    auto* f = TextInput::focused();
    if (!f) return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        auto part = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!part.empty()) f->Type(part);
        if (nl == std::string_view::npos) break;
        PressKey(Key::Return);
        f = TextInput::focused();
        // Return can end the editing; the rest of the text is then dropped, and the result is
        // still true.
        if (!f) break;
        start = nl + 1;
    }
    return true;
}

TextInput* Input::focusedInput() { return TextInput::focused(); }

// Sends no up or end-drag to handlers. The stepper goes too, so gestures fall back to the
// runtime's tick.
void Input::Reset() { state = State{}; }

}  // namespace engine
