#pragma once
// The backdrop of the questionnaire: the page colour and the card shapes behind the three step
// screens. It shows while one of the steps does, and leaves the screens beneath alone otherwise.
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/AlphaGroup.h"

class OnboardingBackdrop : public engine::Behaviour {
  public:
    engine::Handle<engine::AlphaGroup> backdrop;
    std::vector<engine::Handle<engine::SceneObject>> steps;

    void LateUpdate() override;
};
