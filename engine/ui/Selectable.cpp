#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/AlphaGroup.h"

namespace engine {

namespace ui_detail {
bool GroupsAllowInteraction(const SceneObject& obj) {
    for (const SceneObject* o = &obj; o; o = o->parent()) {
        bool stop = false;
        for (auto& c : o->components()) {
            auto* g = dynamic_cast<AlphaGroup*>(c.get());
            if (!g || g->IsDestroyed()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) stop = true;
        }
        if (stop) break;
    }
    return true;
}
}  // namespace ui_detail

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && ui_detail::GroupsAllowInteraction(object());
}

}  // namespace engine
