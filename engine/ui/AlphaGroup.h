#pragma once
#include "engine/core/Component.h"

namespace engine {

// A canvas group: its alpha multiplies down the tree, and it can make everything below it
// non-interactable or transparent to touches.
class AlphaGroup : public Component {
  public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    // When set, groups above this one do not affect it.
    bool ignoreParentGroups = false;

    // What the groups on an object and above it (up to one that ignores its parents) make of it.
    struct Effect {
        float alpha = 1;             // how opaque it is drawn: the product of the alphas
        bool interactable = true;    // whether its widgets can be operated
        bool blocksRaycasts = true;  // whether touches can land on it
    };
    static Effect EffectOn(const SceneObject& obj);
    static float EffectiveAlpha(const SceneObject& obj) { return EffectOn(obj).alpha; }
};

}  // namespace engine
