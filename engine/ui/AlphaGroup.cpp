/*
 * Walks from an object up to the root and folds the live AlphaGroups it meets into one result:
 * alphas multiply, and a single false flag wins.
 */
#include "engine/ui/AlphaGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

AlphaGroup::Effect AlphaGroup::EffectOn(const SceneObject& obj) {
    Effect e;
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<AlphaGroup*>(c.get());
            if (!g || g->IsDestroyed()) continue;
            e.alpha *= g->alpha;
            e.interactable = e.interactable && g->interactable;
            e.blocksRaycasts = e.blocksRaycasts && g->blocksRaycasts;
            // Only noted here, so the object's remaining groups still count before the walk ends.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return e;
}

}  // namespace engine
