#include "app/games/PackContainerManager.h"

#include "engine/core/SceneObject.h"

void PackContainerManager::MakeSingleton() {
    if (auto* current = Instance.Get(); current && current != this) {
        engine::Destroy(&object());
        return;
    }
    Instance = this;
}
