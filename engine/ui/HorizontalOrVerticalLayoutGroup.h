#pragma once
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Lines its children up along one axis with spacing. With control child size a group sets its
// children's sizes from their min/preferred/flexible sizes; without, it only places them. Force
// expand gives every child a share of the spare room.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
  public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = false;
    bool childForceExpandHeight = false;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void HashLayoutInputs(LayoutHash& h) const override {
        LayoutGroup::HashLayoutInputs(h);
        h.Add(spacing), h.Add(childControlWidth), h.Add(childControlHeight), h.Add(childForceExpandWidth);
        h.Add(childForceExpandHeight);
    }

  protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}

  private:
    void ChildSizes(RectTransform& child, int axis, float& min, float& preferred, float& flexible) const;
    bool vertical_;
};

}  // namespace engine
