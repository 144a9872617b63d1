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

    // The product of the alphas of the groups on `obj` and above it (up to a group that
    // ignores its parents): how opaque the object is drawn.
    static float EffectiveAlpha(const SceneObject& obj);
};

}  // namespace engine
