/*
 * Drives the intro carousel as a hand-over between this class and the slides' animators. A timer,
 * tap or drag starts a change by triggering the outgoing slide and moving slideIndex at once;
 * NextAnimation then shows the incoming slide, and AnimationDone hides the old one and frees the
 * carousel for the next change. swipeDir carries the direction between those calls, and
 * onAnimation and timer hold back input and automatic moves meanwhile.
 */
#include "app/startup/SlidesSwipe.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"

namespace {

// Gives null for a missing row, an index outside it or a child without a graphic, so callers may
// ask for a dot past either end.
engine::Graphic* Dot(engine::SceneObject* dots, int index) {
    if (!dots || index < 0 || index >= static_cast<int>(dots->childCount())) return nullptr;
    return dots->GetChild(index)->GetComponent<engine::Graphic>();
}

}  // namespace

void SlidesSwipe::OnEnable() { ResetToFirstSlide(); }

void SlidesSwipe::Start() { NextSlide(); }

void SlidesSwipe::ResetToFirstSlide() {
    for (int i = 0; i < static_cast<int>(slideAnimator.size()); ++i) ShowSlide(i, false);
    if (auto* dots = PageDotsIndicator.Get()) {
        for (size_t i = 0; i < dots->childCount(); ++i) {
            if (auto* dot = Dot(dots, static_cast<int>(i))) {
                engine::Tween::Kill(*dot);  // a fade still running would undo the reset
                dot->color = inactiveDot;
            }
        }
    }
    slideIndex = 0;
    // Must be cleared before NextSlide: an empty direction is what makes it light the first dot.
    swipeDir.clear();
    NextSlide();
}

void SlidesSwipe::ShowSlide(int index, bool shown) {
    if (index < 0 || index >= static_cast<int>(slideAnimator.size())) return;
    if (auto* anim = slideAnimator[index].Get()) anim->object().SetActive(shown);
}

// False between the start of a change and NextAnimation, since slideIndex already names a slide
// that is still hidden.
bool SlidesSwipe::CurrentSlideShown() const {
    if (slideIndex < 0 || slideIndex >= static_cast<int>(slideAnimator.size())) return false;
    auto* anim = slideAnimator[slideIndex].Get();
    return anim && anim->object().activeSelf();
}

void SlidesSwipe::NextSlide() {
    ShowSlide(slideIndex, true);
    if (slideIndex >= 0 && slideIndex < static_cast<int>(slideAnimator.size())) {
        if (auto* anim = slideAnimator[slideIndex].Get()) anim->SetTrigger("Swipe");
    }
    if (swipeDir.empty()) FadeDot(0, activeDot);
}

void SlidesSwipe::previousSlide() {
    // No direction means no change has been made since the reset, so there is nothing to go back
    // from.
    if (swipeDir.empty()) return;
    ShowSlide(slideIndex, true);
    if (slideIndex >= 0 && slideIndex < static_cast<int>(slideAnimator.size())) {
        if (auto* anim = slideAnimator[slideIndex].Get()) anim->SetTrigger("SwipeBack");
    }
}

// From slide 1 this fades dot 1 out and dot 2 in, triggers slide 1's animator and sets slideIndex
// to 2. The list is indexed unchecked, so callers must rule out the last slide first.
void SlidesSwipe::MoveForward() {
    FadeDot(slideIndex, inactiveDot);
    FadeDot(slideIndex + 1, activeDot);
    if (auto* anim = slideAnimator[slideIndex].Get()) anim->SetTrigger("Swipe");
    swipeDir = "Left";
    slideIndex += 1;
}

void SlidesSwipe::FadeDot(int index, engine::Color to) {
    if (auto* dot = Dot(PageDotsIndicator.Get(), index)) engine::Tween::ColorTo(*dot, to, dotFadeSeconds);
}

void SlidesSwipe::ShakeStartCTA(float strength) {
    auto* cta = startCTA.Get();
    if (!cta) return;
    // The callback holds a handle because the button may be gone when the shake ends.
    engine::Handle<engine::RectTransform> rect(cta);
    engine::Tween::ShakePosition(*cta, 0.5, {strength, 0}, 20, 90, true)
        .SetEase(engine::Ease::Linear)
        .OnComplete([rect] {
            // Returns to the fixed resting place, not to where the shake began, so overlapping
            // shakes cannot leave the button displaced.
            if (auto* r = rect.Get())
                engine::Tween::Move(*r, startCTARest, 0.5).SetEase(engine::Ease::OutSine);
        });
}

void SlidesSwipe::Update() {
    if (slideAnimator.empty()) return;
    timer += static_cast<float>(engine::Time::deltaTime);
    if (timer >= interval && !onAnimation) {
        timer = 0;
        if (OnLastSlide()) {
            ShakeStartCTA(20);
            // Leaves before the touch handling, so a tap ending in this very frame is not looked
            // at.
            return;
        }
        MoveForward();
        onAnimation = true;
    }
    if (engine::Input::touchCount() == 0) return;
    engine::Touch touch = engine::Input::GetTouch(0);
    if (touch.phase == engine::TouchPhase::Began) touchStartPosition = touch.position;
    if (touch.phase != engine::TouchPhase::Ended) return;
    // A touch pressed and lifted within one frame is seen only as ended: it began where it went down.
    touchStartPosition = touch.rawPosition;
    // Strictly less: with the threshold at 10, a lift 6 away from the start is a tap and one
    // exactly 10 away is not.
    bool tap = (touch.position - touchStartPosition).Length() < tapThreshold;
    // The timer test also spaces out taps: another one within 0.4 seconds of the last reset is
    // ignored.
    if (!tap || onAnimation || !CurrentSlideShown() || timer < intervalTap) return;
    engine::Log::Info("Screen tapped!");
    timer = 0;
    if (OnLastSlide()) {
        ShakeStartCTA(15);
        return;
    }
    MoveForward();
    onAnimation = true;
}

void SlidesSwipe::OnDrag(engine::PointerEventData& eventData) {
    // A single swipe sends many drag events. The first one moves slideIndex to a hidden slide, so
    // CurrentSlideShown turns the following ones away even before onAnimation is set.
    if (onAnimation || !CurrentSlideShown()) return;
    if (eventData.delta.x > 0) {
        if (slideIndex == 0) return;
        FadeDot(slideIndex, inactiveDot);
        FadeDot(slideIndex - 1, activeDot);
        if (auto* anim = slideAnimator[slideIndex].Get()) anim->SetTrigger("SwipeBack");
        swipeDir = "Right";
        timer = 0;
        slideIndex -= 1;
        return;
    }
    if (OnLastSlide()) {
        ShakeStartCTA(15);
        return;
    }
    MoveForward();
    timer = 0;
}

void SlidesSwipe::NextAnimation() {
    if (swipeDir == "Left") {
        NextSlide();
    } else if (swipeDir == "Right") {
        previousSlide();
    }
    // Set here as well because a drag starts its change without setting it, and AnimationDone
    // ignores calls while it is false.
    onAnimation = true;
}

void SlidesSwipe::AnimationDone() {
    if (!onAnimation) return;
    timer = 0;
    onAnimation = false;
    if (swipeDir == "Left") {
        // slideIndex is already the new slide: after moving from 1 to 2 this hides 1, and after
        // moving back from 2 to 1 the other branch hides 2.
        ShowSlide(slideIndex - 1, false);
    } else if (swipeDir == "Right") {
        ShowSlide(slideIndex + 1, false);
    }
}
