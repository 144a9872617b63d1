#pragma once
// The children of an object that are still alive. A destroyed object stays among its parent's
// children until the frame ends; the poll counts, indexes and clears rows over the living ones.
#include <cstddef>
#include <vector>

#include "engine/core/SceneObject.h"

namespace LiveChildren {

inline std::vector<engine::SceneObject*> Of(const engine::SceneObject& parent) {
    std::vector<engine::SceneObject*> out;
    for (const auto& child : parent.children()) {
        if (child && !child->IsDestroyed()) out.push_back(child.get());
    }
    return out;
}
inline bool Any(const engine::SceneObject& parent) {
    for (const auto& child : parent.children()) {
        if (child && !child->IsDestroyed()) return true;
    }
    return false;
}
// Child `k` among the living ones; null past the end.
inline engine::SceneObject* At(const engine::SceneObject& parent, size_t k) {
    auto live = Of(parent);
    return k < live.size() ? live[k] : nullptr;
}
inline void DestroyAll(const engine::SceneObject& parent) {
    for (auto* child : Of(parent)) engine::Destroy(child);
}

}  // namespace LiveChildren
