#pragma once
// A blurred backdrop: the image draws with the backdrop blur material, whose "_Distortion" and
// "_Color" follow the widget's fields every frame.
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"

class GrabPass : public engine::Behaviour {
  public:
    static constexpr const char* kShader = "Menu/BackdropBlur";

    float Distortion = 1.25f;
    engine::Color color = engine::Color::White();

    void Awake() override;
    void Update() override;
};
