#pragma once
// Runs layout: layout groups place and size their children, size fitters size their objects.
// Each layout root (a controller whose parent has none) is laid out width first, then height,
// so wrapped text is measured at the width its group gave it. Layout runs in the runtime's
// Layout phase and before every hit test, for the roots that are dirty: something layout
// depends on changed (a size, an anchor, a text, a group setting, which children are active or
// their order) or MarkLayoutForRebuild asked for it. ForceRebuildLayout runs it at once.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/ui/LayoutPlan.h"

namespace engine {

class RectTransform;
class SceneObject;
class LayoutController;

class LayoutRebuilder {
  public:
    static void ForceRebuildLayoutImmediate(RectTransform& rt);
    // Lays out everything at the next Layout phase or hit test, changed or not.
    static void MarkLayoutForRebuild(RectTransform&) { forced_ = true; }
    // Lays out every root that has an active controller.
    static void RebuildAll();

    static void Register(LayoutController* c);
    static void Unregister(LayoutController* c);
    static void Reset();

  private:
    static inline LayoutPlan plan_;
    static inline std::vector<Handle<LayoutController>> controllers_;
    static inline std::unordered_map<const SceneObject*, uint64_t> signatures_;
    static inline bool forced_ = false;
};

inline void ForceRebuildLayout(RectTransform& rt) { LayoutRebuilder::ForceRebuildLayoutImmediate(rt); }

}  // namespace engine
