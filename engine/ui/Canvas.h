#pragma once
#include "engine/core/Component.h"

namespace engine {

// The root of a drawn and touchable tree. A disabled canvas draws nothing and receives no touches.
// Canvases with a higher sort order are on top; a nested canvas keeps its parent's order unless it
// overrides sorting.
class Canvas : public Component {
  public:
    bool enabled = true;
    int sortOrder = 0;
    bool overrideSorting = false;
};

}  // namespace engine
