#pragma once
#include "engine/core/Component.h"

namespace engine {

// Clips its children to its own rectangle, for drawing and for touches (a scroll view's viewport).
class Mask : public Component {
  public:
    bool enabled = true;
};

}  // namespace engine
