/*
 * Keeps a layout behaviour registered with the LayoutRebuilder from enabling until it is disabled
 * or destroyed, creating the UiSystem first.
 */
#include "engine/ui/LayoutController.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/UiSystem.h"

namespace engine {

void LayoutController::OnEnable() {
    UiSystem::Ensure();
    LayoutRebuilder::Register(this);
}
void LayoutController::OnDisable() { LayoutRebuilder::Unregister(this); }
void LayoutController::OnDestroy() { LayoutRebuilder::Unregister(this); }

}  // namespace engine
