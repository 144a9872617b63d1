#pragma once
#include "engine/ui/LayoutController.h"

namespace engine {

// Sizes its own object to its content's minimum or preferred size (a label's text, a group's
// children), per axis.
class ContentSizeFitter : public LayoutController {
  public:
    enum class FitMode { Unconstrained, MinSize, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;

    void SetLayout(int axis) override;
    void HashLayoutInputs(LayoutHash& h) const override {
        h.Add(static_cast<int>(horizontalFit)), h.Add(static_cast<int>(verticalFit));
    }
};

}  // namespace engine
