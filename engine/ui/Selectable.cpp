/*
 * Joins three conditions in order, so alpha groups are consulted only for an active, enabled
 * widget.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/AlphaGroup.h"

namespace engine {

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && AlphaGroup::EffectOn(object()).interactable;
}

}  // namespace engine
