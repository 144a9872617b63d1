/*
 * Resizes the object along one axis per call to the minimum or preferred size the layout functions
 * measure; an Unconstrained axis keeps its size.
 */
#include "engine/ui/ContentSizeFitter.h"

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

void ContentSizeFitter::SetLayout(int axis) {
    FitMode mode = axis == 0 ? horizontalFit : verticalFit;
    if (mode == FitMode::Unconstrained) return;
    auto& rt = object().Rect();
    float size = mode == FitMode::MinSize ? layout::MinSize(rt, axis) : layout::PreferredSize(rt, axis);
    rt.SetSizeWithCurrentAnchors(axis, size);
}

}  // namespace engine
