#pragma once
// What a person would see as cut off or overlapping, read off the widget tree's world rectangles.
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Graphic.h"

namespace layout_checks {

inline engine::Rect WorldRect(const engine::SceneObject& object) { return object.Rect().WorldRect(); }

// Whether `inner` lies within `outer`, give or take half a unit of rounding.
inline bool Within(const engine::Rect& inner, const engine::Rect& outer) {
    constexpr float kSlack = 0.5f;
    return inner.xMin() >= outer.xMin() - kSlack && inner.xMax() <= outer.xMax() + kSlack &&
           inner.yMin() >= outer.yMin() - kSlack && inner.yMax() <= outer.yMax() + kSlack;
}

// Whether two boxes share more than a sliver.
inline bool Overlap(const engine::Rect& a, const engine::Rect& b) {
    auto both = engine::Rect::Intersect(a, b);
    return both.width > 0.5f && both.height > 0.5f;
}

// The paths of the shown graphics below `root` that reach outside `frame`.
inline std::vector<std::string> PartsOutside(const engine::SceneObject& root, const engine::Rect& frame) {
    std::vector<std::string> out;
    for (size_t i = 0; i < root.childCount(); ++i) {
        auto* child = root.GetChild(i);
        if (!child || !child->activeInHierarchy()) continue;
        auto* graphic = child->GetComponent<engine::Graphic>();
        if (graphic && graphic->enabled && !Within(WorldRect(*child), frame)) out.push_back(child->Path());
        auto below = PartsOutside(*child, frame);
        out.insert(out.end(), below.begin(), below.end());
    }
    return out;
}

}  // namespace layout_checks
