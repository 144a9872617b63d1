#pragma once
// Finds what a touch at a point lands on: the active graphics that are raycast targets, whose
// alpha groups block raycasts, inside every mask above them and on the screen. Later siblings and
// children are on top of earlier ones; canvases with a higher sort order on top of lower ones.
// Positions are reference-screen coordinates (origin at the centre, y up). It reads the layout as
// it stands: whoever routes touches brings layout up to date first (UiSystem::PrepareForInput).
#include <vector>

#include "engine/core/Geometry.h"

namespace engine {

class SceneObject;

class HitTest {
  public:
    // Every touchable object at `p`, topmost first.
    static std::vector<SceneObject*> All(Vec2 p);
    // The topmost touchable object at `p`, or null.
    static SceneObject* Top(Vec2 p);
};

}  // namespace engine
