#pragma once
#include "engine/core/Component.h"
#include "engine/core/Geometry.h"

namespace engine {

// Something drawn: a panel, an image, a label. Only graphics with raycastTarget receive touches.
class Graphic : public Component {
  public:
    Color color = Color::White();
    bool raycastTarget = true;
    bool enabled = true;

    virtual ~Graphic() = default;
};

}  // namespace engine
