#pragma once
// The turning label of a pie slice: every frame its pivot turns with the slice's fill and its
// text stays upright.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class PieChartEntry : public engine::Behaviour {
  public:
    engine::Handle<engine::SceneObject> me;      // the label's pivot
    engine::Handle<engine::SceneObject> parent;  // the slice (an image filled radially)
    engine::Handle<engine::SceneObject> child;   // the object holding the label text

    void Update() override;
    void SetupTextToString(const std::string& s);
};
