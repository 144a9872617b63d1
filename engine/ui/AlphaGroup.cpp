#include "engine/ui/AlphaGroup.h"

#include "engine/core/SceneObject.h"

namespace engine {

float AlphaGroup::EffectiveAlpha(const SceneObject& obj) {
    float a = 1;
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<AlphaGroup*>(c.get());
            if (!g || g->IsDestroyed()) continue;
            a *= g->alpha;
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return a;
}

}  // namespace engine
