#pragma once
#include "engine/core/Geometry.h"
#include "engine/ui/LayoutGroup.h"

namespace engine {

// Places its children in cells of one size, row by row (or column by column), as many per row
// as fit, or a fixed number of columns or rows.
class GridLayoutGroup : public LayoutGroup {
  public:
    enum class Corner { UpperLeft, UpperRight, LowerLeft, LowerRight };
    enum class Axis { Horizontal, Vertical };
    enum class Constraint { Flexible, FixedColumnCount, FixedRowCount };

    Vec2 cellSize{100, 100};
    Vec2 spacing{0, 0};
    Corner startCorner = Corner::UpperLeft;
    Axis startAxis = Axis::Horizontal;
    Constraint constraint = Constraint::Flexible;
    int constraintCount = 2;

    void CalculateLayoutInput(int axis) override;
    void SetLayout(int axis) override;
    void HashLayoutInputs(LayoutHash& h) const override {
        LayoutGroup::HashLayoutInputs(h);
        h.Add(cellSize), h.Add(spacing), h.Add(static_cast<int>(startCorner)),
            h.Add(static_cast<int>(startAxis));
        h.Add(static_cast<int>(constraint)), h.Add(constraintCount);
    }
};

}  // namespace engine
