#pragma once
// One tile of the grid packer: one to three 100-unit slots wide and high.
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"

class UIElement : public engine::Behaviour {
  public:
    engine::Vec2 size{100, 100};
    engine::Handle<engine::RectTransform> myRect;

    void Awake() override { myRect = &object().Rect(); }
};
