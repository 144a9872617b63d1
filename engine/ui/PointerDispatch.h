#pragma once
// Delivers pointer events to the handlers of the objects a touch reaches. An event goes to the
// first object, from the touched one up through its parents, that has an active handler for it,
// and there to every active handler on that object, in component order (a pager beside its scroll
// view both hear a drag). A drag goes to the first object whose handlers move along the drag's
// axis, so a vertical drag on a horizontal carousel inside a vertical list scrolls the list.
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class PointerDispatch {
  public:
    // Whether `o` has an active handler of I.
    template <class I>
    static bool Handles(const SceneObject& o) {
        for (auto& c : o.components()) {
            if (Active<I>(c.get())) return true;
        }
        return false;
    }

    // The first object from `o` up its parents with an active handler of I, or null.
    template <class I>
    static SceneObject* Target(SceneObject* o) {
        for (; o; o = o->parent()) {
            if (Handles<I>(*o)) return o;
        }
        return nullptr;
    }

    // Calls `f` on every active handler of I on `target` (each one guarded: one that throws is
    // logged and the others still hear the event). Returns how many heard it.
    template <class I, class F>
    static int Send(SceneObject* target, F&& f) {
        if (!target) return 0;
        int n = 0;
        auto comps = target->components();  // a handler may add or destroy components
        for (auto& c : comps) {
            if (auto* h = Active<I>(c.get())) {
                Runtime::Guard("pointer handler", [&] { f(*h); });
                ++n;
            }
        }
        return n;
    }

    // The object that takes a drag along `axis` (0 horizontal, 1 vertical) that began on `hit`.
    static SceneObject* DragTarget(SceneObject* hit, int axis);

  private:
    template <class I>
    static I* Active(Component* c) {
        auto* b = dynamic_cast<Behaviour*>(c);
        if (!b || !b->isActiveAndEnabled()) return nullptr;
        return dynamic_cast<I*>(b);
    }
};

}  // namespace engine
