#pragma once
// The pulsing placeholder shown while content loads: the image fades in and out on a sine curve,
// rests, and starts again, for as long as it lives.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/ui/Image.h"

class SkeletonLoading : public engine::Behaviour {
  public:
    engine::Handle<engine::Image> loadingBarSkeleton;
    float animationDuration = 1;
    float delayBetweenAnimations = 0;

    void Start() override { StartSkeletonAnimation(); }
    void StartSkeletonAnimation();
};
