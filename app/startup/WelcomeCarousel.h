#pragma once
// Sits on each intro slide beside its animator and passes the slide animation's events on to the
// carousel.
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class SlidesSwipe;

class WelcomeCarousel : public engine::Behaviour, public engine::AnimationEventReceiver {
  public:
    engine::Handle<SlidesSwipe> mySlideSwipe;

    void Awake() override;
    void NextAnimation();
    void AnimationDone();
};
