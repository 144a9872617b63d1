/*
 * Runs an endless fade sequence on one image; without the image it does nothing.
 */
#include "app/kit/SkeletonLoading.h"

#include "engine/tween/Tween.h"

void SkeletonLoading::StartSkeletonAnimation() {
    auto* image = loadingBarSkeleton.Get();
    if (!image) return;
    // Set clear first, since the fade names only its end value, 1.
    image->color.a = 0;
    auto& pulse = engine::Tween::Sequence();
    // With the defaults a round takes 1 + 1 + 0 seconds.
    pulse.Append(engine::Tween::Fade(*image, 1, animationDuration).SetEase(engine::Ease::InOutSine))
        .Append(engine::Tween::Fade(*image, 0, animationDuration).SetEase(engine::Ease::InOutSine))
        .AppendInterval(delayBetweenAnimations)
        .SetLoops(-1)
        .SetTarget(*image);
}
