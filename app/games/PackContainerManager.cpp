/*
 * Keeps a single registered container: the first one to start registers itself and triggers the
 * catalogue load, a later one destroys its own object, and a repeated call from the registered one
 * does nothing.
 */
#include "app/games/PackContainerManager.h"

#include "app/startup/LandingManager.h"
#include "engine/core/SceneObject.h"

void PackContainerManager::MakeSingleton() {
    if (auto* current = Instance.Get(); current && current != this) {
        engine::Destroy(&object());
        return;
    }
    if (Instance.Get() == this) return;
    Instance = this;
    if (auto* landing = LandingManager::Instance.Get()) landing->LoadCatAndTopic();
}
