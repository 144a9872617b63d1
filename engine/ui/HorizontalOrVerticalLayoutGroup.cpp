/*
 * Measures a row or column of children and then places them, one axis at a time.
 * CalculateLayoutInput adds up child sizes along the line, or takes the largest across it, and
 * stores the totals. SetLayout reads those totals back to divide the group's actual size, so it
 * needs the measuring pass for the same axis to have run first. Both get their numbers from
 * ChildSizes, which keeps the passes in agreement.
 */
#include "engine/ui/HorizontalOrVerticalLayoutGroup.h"

#include <algorithm>

#include "engine/core/RectTransform.h"

namespace engine {

void HorizontalOrVerticalLayoutGroup::ChildSizes(RectTransform& child, int axis, float& min, float& preferred,
                                                 float& flexible) const {
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool expand = axis == 0 ? childForceExpandWidth : childForceExpandHeight;
    if (!control) {
        // A child the group does not size can neither shrink nor stretch, so its current size
        // serves as both minimum and preferred.
        min = preferred = axis == 0 ? child.sizeDelta.x : child.sizeDelta.y;
        flexible = 0;
    } else {
        min = layout::MinSize(child, axis);
        preferred = layout::PreferredSize(child, axis);
        flexible = layout::FlexibleSize(child, axis);
    }
    // Raises a zero flexible size to one share but keeps a larger request, so a child asking for 3
    // still gets three.
    if (expand) flexible = std::max(flexible, 1.f);
}

void HorizontalOrVerticalLayoutGroup::CalculateLayoutInput(int axis) {
    float pad = axis == 0 ? padding.horizontal() : padding.vertical();
    bool across = vertical_ ^ (axis == 1);  // the axis children do not line up along
    float totalMin = pad, totalPref = pad, totalFlex = 0;
    auto kids = Children();
    for (auto* c : kids) {
        float mn, pf, fx;
        ChildSizes(*c, axis, mn, pf, fx);
        if (across) {
            totalMin = std::max(mn + pad, totalMin);
            totalPref = std::max(pf + pad, totalPref);
            totalFlex = std::max(fx, totalFlex);
        } else {
            totalMin += mn + spacing;
            totalPref += pf + spacing;
            totalFlex += fx;
        }
    }
    // The loop added a gap after every child, but n children have only n - 1 gaps.
    if (!across && !kids.empty()) {
        totalMin -= spacing;
        totalPref -= spacing;
    }
    SetTotals(axis, totalMin, std::max(totalMin, totalPref), totalFlex);
}

void HorizontalOrVerticalLayoutGroup::SetLayout(int axis) {
    Rect r = Self().rect();
    float size = axis == 0 ? r.width : r.height;
    bool control = axis == 0 ? childControlWidth : childControlHeight;
    bool across = vertical_ ^ (axis == 1);
    float align = AlignmentOnAxis(axis);
    auto kids = Children();
    if (across) {
        float inner = size - (axis == 0 ? padding.horizontal() : padding.vertical());
        for (auto* c : kids) {
            float mn, pf, fx;
            ChildSizes(*c, axis, mn, pf, fx);
            // A flexible child fills the padded inner size, others stop at their preferred size,
            // and none goes below its minimum even if it then overflows.
            float required = std::clamp(inner, mn, fx > 0 ? std::max(mn, size) : pf);
            float start = StartOffset(axis, required);
            if (control) {
                SetChildAlongAxis(*c, axis, start, required);
            } else {
                float own = axis == 0 ? c->sizeDelta.x : c->sizeDelta.y;
                SetChildAlongAxis(*c, axis, start + (required - own) * align);
            }
        }
        return;
    }
    float pos = axis == 0 ? padding.left : padding.top;
    float flexMultiplier = 0;
    float surplus = size - totalPreferred(axis);
    if (surplus > 0) {
        // With nothing flexible the spare room moves the whole line by the alignment. Otherwise it
        // is split by flexible size: 100 spare over a total of 2 gives 50 per share.
        if (totalFlexible(axis) == 0) {
            pos = StartOffset(axis,
                              totalPreferred(axis) - (axis == 0 ? padding.horizontal() : padding.vertical()));
        } else {
            flexMultiplier = surplus / totalFlexible(axis);
        }
    }
    float lerp = 0;
    // Equal totals would divide by zero. Between them children grow evenly: size 300 with totals
    // 100 and 500 gives 0.5, so a child of 20 to 60 gets 40.
    if (totalMin(axis) != totalPreferred(axis)) {
        lerp = std::clamp((size - totalMin(axis)) / (totalPreferred(axis) - totalMin(axis)), 0.f, 1.f);
    }
    for (auto* c : kids) {
        float mn, pf, fx;
        ChildSizes(*c, axis, mn, pf, fx);
        float childSize = mn + (pf - mn) * lerp + fx * flexMultiplier;
        if (control) {
            SetChildAlongAxis(*c, axis, pos, childSize);
        } else {
            float own = axis == 0 ? c->sizeDelta.x : c->sizeDelta.y;
            // The child keeps its size and is aligned within its slot.
            SetChildAlongAxis(*c, axis, pos + (childSize - own) * align);
        }
        pos += childSize + spacing;
    }
}

}  // namespace engine
