#include "engine/input/Input.h"

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/RectTransform.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/AlphaGroup.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/Mask.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextInput.h"
#include "engine/ui/UiSystem.h"

namespace engine {
namespace {

struct Pointer {
    PointerEventData data;
    Handle<Behaviour> down, click, drag;
};

struct TouchRecord {
    Touch touch;
    int64_t frame;  // the frame count when its phase was last set
};

struct KeyRecord {
    int64_t downFrame = -10, upFrame = -10;
    bool held = false;
};

struct State {
    std::map<int, Pointer> pointers;
    std::vector<TouchRecord> touches;
    std::map<Key, KeyRecord> keys;
    Handle<TextInput> focused;
    std::function<void()> stepper;
} state;

// A phase set while frame F was current is seen during frame F and F + 1.
bool Fresh(int64_t frame) { return Time::frameCount <= frame + 1; }

void AgeTouches() {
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
    t.deltaPosition = (sameFrame ? t.deltaPosition : Vec2{0, 0}) + (p - t.position);
    t.position = p;
    if (!(phase == TouchPhase::Moved && sameFrame && t.phase == TouchPhase::Began)) t.phase = phase;
    it->frame = Time::frameCount;
}

void Prepare() {
    UiSystem::Ensure();
    LayoutRebuilder::RebuildAll();
}

template <class I>
Behaviour* FindHandler(SceneObject* o) {
    for (; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return b;
        }
    }
    return nullptr;
}

template <class I>
Behaviour* HandlerOn(SceneObject* o) {
    if (!o) return nullptr;
    for (auto& c : o->components()) {
        auto* b = dynamic_cast<Behaviour*>(c.get());
        if (b && b->isActiveAndEnabled() && dynamic_cast<I*>(b)) return b;
    }
    return nullptr;
}

template <class I, class F>
void Send(Behaviour* b, F&& f) {
    if (!b) return;
    Runtime::Guard("pointer handler", [&] { f(*dynamic_cast<I*>(b)); });
}

struct Hit {
    SceneObject* obj = nullptr;
    int sort = 0;
    int64_t order = 0;
};

void Collect(SceneObject& o, Vec2 p, int sort, bool blocked, int64_t& order, std::vector<Hit>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components()) {
        if (c->IsDestroyed()) continue;
        if (auto* cv = dynamic_cast<Canvas*>(c.get())) {
            if (!cv->enabled) return;
            if (cv->overrideSorting || !o.parent()) sort = cv->sortOrder;
        } else if (auto* g = dynamic_cast<AlphaGroup*>(c.get())) {
            blocked = (g->ignoreParentGroups ? false : blocked) || !g->blocksRaycasts;
        }
    }
    Rect wr = o.Rect().WorldRect();
    if (auto* m = o.GetComponent<Mask>(); m && m->enabled && !wr.Contains(p)) return;
    if (!blocked && wr.width > 0 && wr.height > 0 && wr.Contains(p)) {
        for (auto& c : o.components()) {
            auto* g = dynamic_cast<Graphic*>(c.get());
            if (g && !g->IsDestroyed() && g->enabled && g->raycastTarget) {
                out.push_back({&o, sort, order++});
                break;
            }
        }
    }
    for (auto& ch : o.children()) Collect(*ch, p, sort, blocked, order, out);
}

std::vector<Hit> HitsAt(Vec2 p) {
    std::vector<Hit> hits;
    Runtime* rt = Runtime::TryCurrent();
    // Nobody can touch what is off the screen (a sheet parked below it).
    const Rect screen{-Screen::width / 2, -Screen::height / 2, Screen::width, Screen::height};
    if (!rt || !screen.Contains(p)) return hits;
    int64_t order = 0;
    auto roots = rt->scene().roots();
    for (auto& r : roots) Collect(*r, p, 0, false, order, hits);
    std::stable_sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
        return a.sort != b.sort ? a.sort > b.sort : a.order > b.order;
    });
    return hits;
}

void Step() {
    if (state.stepper) {
        state.stepper();
    } else if (auto* rt = Runtime::TryCurrent()) {
        rt->Tick(1.0 / 60.0);
    }
}

}  // namespace

SceneObject* Input::Raycast(Vec2 p) {
    Prepare();
    auto hits = HitsAt(p);
    return hits.empty() ? nullptr : hits.front().obj;
}

std::vector<SceneObject*> Input::RaycastAll(Vec2 p) {
    Prepare();
    std::vector<SceneObject*> out;
    for (auto& h : HitsAt(p)) out.push_back(h.obj);
    return out;
}

void Input::PointerDown(Vec2 p, int id) {
    if (state.pointers.count(id)) PointerCancel(id);
    SceneObject* hit = Raycast(p);
    Pointer& ptr = state.pointers[id];
    PointerEventData& e = ptr.data;
    e.pointerId = id;
    e.position = e.pressPosition = p;
    e.pressTime = Time::unscaledTime;
    e.eligibleForClick = true;
    e.pointerEnter = hit;
    SetTouch(id, p, TouchPhase::Began);

    // A press anywhere but on the focused text input ends its editing.
    if (auto* f = state.focused.Get()) {
        bool onIt = false;
        for (auto* o = hit; o && !onIt; o = o->parent()) onIt = o == &f->object();
        if (!onIt) f->DeactivateInputField();
    }

    ptr.down = FindHandler<IPointerDownHandler>(hit);
    ptr.click = FindHandler<IPointerClickHandler>(hit);
    ptr.drag = FindHandler<IDragHandler>(hit);
    e.pointerPress = ptr.down.Get() ? &ptr.down->object() : ptr.click.Get() ? &ptr.click->object() : nullptr;
    e.pointerDrag = ptr.drag.Get() ? &ptr.drag->object() : nullptr;
    Send<IPointerDownHandler>(ptr.down.Get(), [&](IPointerDownHandler& h) { h.OnPointerDown(e); });
    if (auto* d = ptr.drag.Get()) {
        Send<IInitializePotentialDragHandler>(
            HandlerOn<IInitializePotentialDragHandler>(&d->object()),
            [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(e); });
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
    Behaviour* drag = ptr.drag.Get();
    if (drag && !e.dragging && (p - e.pressPosition).Length() >= dragThreshold) {
        e.dragging = true;
        Send<IBeginDragHandler>(HandlerOn<IBeginDragHandler>(&drag->object()),
                                [&](IBeginDragHandler& h) { h.OnBeginDrag(e); });
        // A drag takes the press away from a button under the finger: no click follows.
        if (e.pointerPress.Get() != &drag->object()) {
            if (auto* d = ptr.down.Get()) {
                Send<IPointerUpHandler>(HandlerOn<IPointerUpHandler>(&d->object()),
                                        [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
            }
            ptr.down = nullptr;
            ptr.click = nullptr;
            e.pointerPress = nullptr;
            e.eligibleForClick = false;
        }
    }
    if (e.dragging && (drag = ptr.drag.Get())) {
        Send<IDragHandler>(drag, [&](IDragHandler& h) { h.OnDrag(e); });
    }
}

TapResult Input::PointerUp(Vec2 p, int id) {
    TapResult result;
    result.position = p;
    auto it = state.pointers.find(id);
    if (it == state.pointers.end()) return result;
    if (!(it->second.data.position == p)) PointerMove(p, id);
    it = state.pointers.find(id);
    if (it == state.pointers.end()) return result;
    Pointer ptr = std::move(it->second);
    state.pointers.erase(it);
    PointerEventData& e = ptr.data;
    SceneObject* hit = Raycast(p);
    result.hit = hit;
    SetTouch(id, p, TouchPhase::Ended);

    if (auto* d = ptr.down.Get()) {
        Send<IPointerUpHandler>(HandlerOn<IPointerUpHandler>(&d->object()),
                                [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    }
    Behaviour* clickHere = FindHandler<IPointerClickHandler>(hit);
    if (e.eligibleForClick && clickHere && clickHere == ptr.click.Get()) {
        auto* sel = dynamic_cast<Selectable*>(clickHere);
        if (!sel || sel->IsInteractable()) result.receiver = &clickHere->object();
        ++e.clickCount;
        Send<IPointerClickHandler>(clickHere, [&](IPointerClickHandler& h) { h.OnPointerClick(e); });
    }
    if (e.dragging) {
        if (auto* d = ptr.drag.Get()) {
            Send<IEndDragHandler>(HandlerOn<IEndDragHandler>(&d->object()),
                                  [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        }
    }
    return result;
}

void Input::PointerCancel(int id) {
    auto it = state.pointers.find(id);
    if (it == state.pointers.end()) return;
    Pointer ptr = std::move(it->second);
    state.pointers.erase(it);
    PointerEventData& e = ptr.data;
    SetTouch(id, e.position, TouchPhase::Canceled);
    if (auto* d = ptr.down.Get()) {
        Send<IPointerUpHandler>(HandlerOn<IPointerUpHandler>(&d->object()),
                                [&](IPointerUpHandler& h) { h.OnPointerUp(e); });
    }
    if (e.dragging) {
        if (auto* d = ptr.drag.Get()) {
            Send<IEndDragHandler>(HandlerOn<IEndDragHandler>(&d->object()),
                                  [&](IEndDragHandler& h) { h.OnEndDrag(e); });
        }
    }
}

bool Input::IsPointerDown(int id) { return state.pointers.count(id) > 0; }

TapResult Input::TapAt(Vec2 p) {
    PointerDown(p);
    return PointerUp(p);
}

TapResult Input::Tap(const SceneObject& obj) {
    Prepare();
    Vec2 centre = obj.Rect().WorldRect().center();
    if (!obj.activeInHierarchy()) {
        TapResult none;
        none.position = centre;
        return none;
    }
    return TapAt(centre);
}

void Input::Drag(Vec2 from, Vec2 to, int frames) {
    frames = std::max(1, frames);
    PointerDown(from);
    Step();
    for (int i = 1; i <= frames; ++i) {
        float t = static_cast<float>(i) / frames;
        PointerMove(from + (to - from) * t);
        Step();
    }
    PointerUp(to);
}

void Input::DragFor(Vec2 from, Vec2 to, double seconds) {
    Drag(from, to, std::max(1, static_cast<int>(seconds * 60 + 0.5)));
}

void Input::Fling(Vec2 from, Vec2 to, int frames) { Drag(from, to, frames); }

void Input::SetStepper(std::function<void()> stepOneFrame) {
    UiSystem::Ensure();
    state.stepper = std::move(stepOneFrame);
}

int Input::touchCount() {
    AgeTouches();
    return static_cast<int>(state.touches.size());
}

Touch Input::GetTouch(int index) {
    AgeTouches();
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
bool Input::GetMouseButtonUp(int button) {
    return button == 0 && touchCount() > 0 && GetTouch(0).phase == TouchPhase::Ended;
}
Vec2 Input::mousePosition() { return touchCount() > 0 ? GetTouch(0).position : Vec2{}; }

void Input::KeyDown(Key key) {
    UiSystem::Ensure();
    auto& k = state.keys[key];
    if (!k.held) k.downFrame = Time::frameCount;
    k.held = true;
}

void Input::KeyUp(Key key) {
    UiSystem::Ensure();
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
    return it != state.keys.end() && (it->second.held || Fresh(it->second.upFrame));
}
bool Input::GetKeyUp(Key key) {
    auto it = state.keys.find(key);
    return it != state.keys.end() && Fresh(it->second.upFrame);
}

bool Input::PressKey(Key key) {
    KeyDown(key);
    KeyUp(key);
    if (auto* f = state.focused.Get()) {
        f->ProcessKey(key);
        return true;
    }
    return false;
}

bool Input::TypeText(std::string_view text) {
    auto* f = state.focused.Get();
    if (!f) return false;
    size_t start = 0;
    while (start <= text.size()) {
        size_t nl = text.find('\n', start);
        auto part = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        if (!part.empty()) f->Type(part);
        if (nl == std::string_view::npos) break;
        PressKey(Key::Return);
        f = state.focused.Get();
        if (!f) break;
        start = nl + 1;
    }
    return true;
}

TextInput* Input::focusedInput() { return state.focused.Get(); }

void Input::SetFocused(TextInput* input) {
    UiSystem::Ensure();
    state.focused = input;
}

void Input::Reset() { state = State{}; }

}  // namespace engine
