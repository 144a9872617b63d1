/*
 * Registers the slide animation's two events by name in Awake and forwards each to the carousel
 * behind mySlideSwipe, doing nothing when Get returns null.
 */
#include "app/startup/WelcomeCarousel.h"

#include "app/startup/SlidesSwipe.h"

void WelcomeCarousel::Awake() {
    AddAnimationEvent("NextAnimation", [this] { NextAnimation(); });
    AddAnimationEvent("AnimationDone", [this] { AnimationDone(); });
}

void WelcomeCarousel::NextAnimation() {
    if (auto* carousel = mySlideSwipe.Get()) carousel->NextAnimation();
}

void WelcomeCarousel::AnimationDone() {
    if (auto* carousel = mySlideSwipe.Get()) carousel->AnimationDone();
}
