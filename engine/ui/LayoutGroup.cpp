/*
 * Answers what size a child wants and turns a group's alignment and padding into child positions.
 * The layout functions combine the answers of all components on an object, while the LayoutGroup
 * methods pick the participating children, store the group's own totals and write the children's
 * rectangles. Those totals are what a parent group reads in turn, so nested groups must be
 * measured from the inside out.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>

#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/LayoutFacets.h"

namespace engine {

namespace layout {
namespace {
float Property(const RectTransform& rt, float (ILayoutElement::*get)() const, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (auto& c : rt.object().components()) {
        if (c->IsDestroyed()) continue;
        const auto& facets = Facets(*c);
        auto* e = facets.element;
        if (!e) continue;
        if (auto* b = facets.behaviour; b && !b->enabled()) continue;
        float v = (e->*get)();
        // A negative value means no answer, so a lower priority can still supply one. An image's
        // 64 at priority 0 loses to a LayoutElement's 100 at priority 1, but stands if that
        // element says -1.
        if (v < 0) continue;
        int p = e->layoutPriority();
        if (p > bestPriority) {
            bestPriority = p;
            best = v;
        } else if (p == bestPriority && v > best) {
            best = v;
        }
    }
    return best;
}
}  // namespace

float MinSize(const RectTransform& rt, int axis) {
    return Property(rt, axis == 0 ? &ILayoutElement::minWidth : &ILayoutElement::minHeight, 0);
}
float PreferredSize(const RectTransform& rt, int axis) {
    float pref =
        Property(rt, axis == 0 ? &ILayoutElement::preferredWidth : &ILayoutElement::preferredHeight, 0);
    return std::max(MinSize(rt, axis), pref);
}
float FlexibleSize(const RectTransform& rt, int axis) {
    return Property(rt, axis == 0 ? &ILayoutElement::flexibleWidth : &ILayoutElement::flexibleHeight, 0);
}
bool IgnoresLayout(const RectTransform& rt) {
    for (auto& c : rt.object().components()) {
        if (c->IsDestroyed()) continue;
        // The first LayoutElement not destroyed decides; later ones are not consulted.
        if (auto* e = Facets(*c).overrides) return e->ignoreLayout;
    }
    return false;
}
}  // namespace layout

RectTransform& LayoutGroup::Self() const { return object().Rect(); }

std::vector<RectTransform*> LayoutGroup::Children() const {
    std::vector<RectTransform*> out;
    for (auto& ch : object().children()) {
        if (!ch->activeInHierarchy() || layout::IgnoresLayout(ch->Rect())) continue;
        out.push_back(&ch->Rect());
    }
    return out;
}

float LayoutGroup::AlignmentOnAxis(int axis) const {
    int a = static_cast<int>(childAlignment);
    // Relies on TextAnchor listing three columns per row: MiddleRight is 5, giving 1 across and,
    // by integer division, 0.5 down.
    return axis == 0 ? (a % 3) * 0.5f : (a / 3) * 0.5f;
}

float LayoutGroup::StartOffset(int axis, float requiredSpaceWithoutPadding) const {
    float required = requiredSpaceWithoutPadding + (axis == 0 ? padding.horizontal() : padding.vertical());
    float available = axis == 0 ? Self().rect().width : Self().rect().height;
    // Negative when the content is too large, which pushes centred content out equally past both
    // padded edges.
    float surplus = available - required;
    return (axis == 0 ? padding.left : padding.top) + surplus * AlignmentOnAxis(axis);
}

void LayoutGroup::SetTotals(int axis, float min, float preferred, float flexible) {
    totalMin_[axis] = min;
    totalPreferred_[axis] = preferred;
    totalFlexible_[axis] = flexible;
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos) {
    if (axis == 0) {
        child.anchorMin.x = child.anchorMax.x = 0;
        child.anchoredPosition.x = pos + child.sizeDelta.x * child.pivot.x;
    } else {
        child.anchorMin.y = child.anchorMax.y = 1;
        // The anchor is the parent's top edge and y points up, so distances down are negative: pos
        // 20, height 50 and pivot 0.5 give -45.
        child.anchoredPosition.y = -pos - child.sizeDelta.y * (1 - child.pivot.y);
    }
}

void LayoutGroup::SetChildAlongAxis(RectTransform& child, int axis, float pos, float size) {
    if (axis == 0) {
        child.sizeDelta.x = size;
    } else {
        child.sizeDelta.y = size;
    }
    // Placed after resizing, because the position is computed from sizeDelta.
    SetChildAlongAxis(child, axis, pos);
}

}  // namespace engine
