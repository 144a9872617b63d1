#pragma once
// The children of an object that are still alive. A destroyed object stays among its parent's
// children until the frame ends; the daily screens count and index children over the live ones
// only, so a row or bar replaced this frame is never read twice (childCount keeps counting both).
#include <cstddef>
#include <vector>

#include "engine/core/SceneObject.h"

namespace LiveChildren {

inline std::vector<engine::SceneObject*> All(const engine::SceneObject& parent) {
    std::vector<engine::SceneObject*> out;
    for (const auto& child : parent.children()) {
        if (child && !child->IsDestroyed()) out.push_back(child.get());
    }
    return out;
}

inline size_t Count(const engine::SceneObject& parent) { return All(parent).size(); }

// Live child `k`, or nullptr when there are fewer.
inline engine::SceneObject* At(const engine::SceneObject& parent, size_t k) {
    auto live = All(parent);
    return k < live.size() ? live[k] : nullptr;
}

inline bool Any(const engine::SceneObject& parent) { return Count(parent) > 0; }

// Destroys every live child (they leave the tree at the end of the frame).
inline void DestroyAll(const engine::SceneObject& parent) {
    for (auto* child : All(parent)) engine::Destroy(child);
}

}  // namespace LiveChildren
