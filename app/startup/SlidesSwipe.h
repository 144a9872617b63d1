#pragma once
// The welcome screen's carousel of intro slides with its row of page dots. It moves on by itself
// `interval` seconds after each change, on a tap and on a swipe either way; on the last slide it
// shakes the start button instead of moving on. Each slide's animator plays the change
// ("Swipe" forward, "SwipeBack" back) and calls NextAnimation partway through and AnimationDone
// at its end (through the slide's WelcomeCarousel).
#include <string>
#include <vector>

#include "app/kit/Theme.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Geometry.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/PointerEvents.h"

class SlidesSwipe : public engine::Behaviour, public engine::IBeginDragHandler, public engine::IDragHandler {
  public:
    // The page dots in the palette: the current page in the selection colour, the others plain
    // enough to be seen, so the row reads as a centred whole on every page.
    static constexpr engine::Color inactiveDot = Theme::line;
    static constexpr engine::Color activeDot = Theme::teal;
    static constexpr double dotFadeSeconds = 0.5;
    // The start button's resting place, where it goes back to after a shake.
    static constexpr engine::Vec2 startCTARest{0, -1979.5f};

    std::vector<engine::Handle<engine::Animator>> slideAnimator;
    bool onAnimation = false;
    int slideIndex = 0;
    std::string swipeDir;
    engine::Handle<engine::SceneObject> PageDotsIndicator;
    float timer = 0;
    float interval = 8;
    engine::Handle<engine::RectTransform> startCTA;
    float tapThreshold = 10;
    float intervalTap = 0.4f;
    engine::Vec2 touchStartPosition;

    void ResetToFirstSlide();
    void NextAnimation();
    void AnimationDone();

    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnBeginDrag(engine::PointerEventData&) override {}
    void OnDrag(engine::PointerEventData& eventData) override;

  private:
    void NextSlide();
    void previousSlide();
    void MoveForward();
    void FadeDot(int index, engine::Color to);
    void ShakeStartCTA(float strength);
    bool CurrentSlideShown() const;
    bool OnLastSlide() const { return slideIndex >= static_cast<int>(slideAnimator.size()) - 1; }
    void ShowSlide(int index, bool shown);
};
