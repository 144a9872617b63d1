#pragma once
// Base of the layout groups: padding, child alignment, and the sizes the group asks of its own
// parent (computed from its children).
#include <vector>

#include "engine/ui/LayoutController.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class RectTransform;

struct RectOffset {
    float left = 0, right = 0, top = 0, bottom = 0;
    float horizontal() const { return left + right; }
    float vertical() const { return top + bottom; }
};

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class LayoutGroup : public LayoutController, public ILayoutElement {
  public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    bool isGroup() const override { return true; }

    float minWidth() const override { return totalMin_[0]; }
    float preferredWidth() const override { return totalPreferred_[0]; }
    float flexibleWidth() const override { return totalFlexible_[0]; }
    float minHeight() const override { return totalMin_[1]; }
    float preferredHeight() const override { return totalPreferred_[1]; }
    float flexibleHeight() const override { return totalFlexible_[1]; }
    void HashLayoutInputs(LayoutHash& h) const override {
        h.Add(padding.left), h.Add(padding.right), h.Add(padding.top), h.Add(padding.bottom);
        h.Add(static_cast<int>(childAlignment));
    }

  protected:
    // Active children that take part in layout, in sibling order.
    std::vector<RectTransform*> Children() const;
    RectTransform& Self() const;
    // 0 at the start of the axis (left, top), 0.5 centred, 1 at the end.
    float AlignmentOnAxis(int axis) const;
    // Where content of `requiredSpaceWithoutPadding` starts along the axis, after alignment.
    float StartOffset(int axis, float requiredSpaceWithoutPadding) const;
    void SetTotals(int axis, float min, float preferred, float flexible);
    float totalPreferred(int axis) const { return totalPreferred_[axis]; }
    float totalMin(int axis) const { return totalMin_[axis]; }
    float totalFlexible(int axis) const { return totalFlexible_[axis]; }

    // Places a child from the top-left corner of this rect: `pos` from the start of the axis.
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos);
    static void SetChildAlongAxis(RectTransform& child, int axis, float pos, float size);

  private:
    float totalMin_[2] = {0, 0};
    float totalPreferred_[2] = {0, 0};
    float totalFlexible_[2] = {0, 0};
};

}  // namespace engine
