/*
 * Climbs from the touched object to the nearest one with an active drag handler that accepts the
 * drag's axis.
 */
#include "engine/ui/PointerDispatch.h"

namespace engine {

SceneObject* PointerDispatch::DragTarget(SceneObject* hit, int axis) {
    for (SceneObject* o = hit; o; o = o->parent()) {
        for (auto& c : o->components()) {
            auto* drag = Active<IDragHandler>(c.get());
            if (!drag) continue;
            auto* along = dynamic_cast<IAxisDragHandler*>(drag);
            // A handler that names no axes takes a drag along either.
            if (!along || along->DragsAlong(axis)) return o;
        }
    }
    return nullptr;
}

}  // namespace engine
