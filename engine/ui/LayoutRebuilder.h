#pragma once
// Runs layout: layout groups place and size their children, size fitters size their objects.
// Each layout root (a controller whose parent has none) is laid out width first, then height,
// so wrapped text is measured at the width its group gave it. Layout runs in the runtime's
// Layout phase of every frame (it is idempotent and cheap: labels cache their measurements) and
// before every hit test; ForceRebuildLayout runs it at once for one subtree.
#include <vector>

#include "engine/core/Handle.h"

namespace engine {

class RectTransform;
class SceneObject;
class LayoutController;

class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform& rt);
    // Layout already runs every frame; this states the intent where code changed a layout input.
    static void MarkLayoutForRebuild(RectTransform&) {}
    // Lays out every root that has an active controller.
    static void RebuildAll();

    static void Register(LayoutController* c);
    static void Unregister(LayoutController* c);
    static void Reset();

  private:
    static void Rebuild(SceneObject& root);
    static inline std::vector<Handle<LayoutController>> controllers_;
};

inline void ForceRebuildLayout(RectTransform& rt) { LayoutRebuilder::ForceRebuildLayoutImmediate(rt); }

}  // namespace engine
