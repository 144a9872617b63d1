#pragma once
// The animations of the three questionnaire screens. Behind the screens lie six card shapes: at
// each step a shape comes down to its resting height and bounces, then the step's elements appear
// one after another (each tween's end starting the next), the step's button partway through.
// Between steps the outgoing step fades, the parked shape falls away, the resting one drops to the
// parked height and the next shape in line is placed behind it. Nothing waits for the tweens and
// none is cancelled.
//
// Elements are found by child index from each step's root ("2/0/1": child 2, its child 0, that
// one's child 1). What each screen must hold there:
//   step 1: 0 scaled; 1 scaled, 1/1 a text; 2 scaled with an alpha group, 2/0 an image with
//     2/0/0 an image and 2/0/1 a text, 2/1 an alpha group; 3 scaled with an alpha group, 3/0 an
//     image with 3/0/0 an image and 3/0/1 a text, 3/1 a text, 3/2/0..2 scaled each with a text
//     at 3/2/i/0, 3/3 scaled.
//   step 2: 3 and 4 scaled with alpha groups, 3/0 and 4/0 alpha groups.
//   step 3: 1 an alpha group; 2/0..2 images; 8 a text; 28 an alpha group whose child 0 holds the
//     six interest tiles 28/0/i (scaled), each with a text at 28/0/i/0/0.
#include <functional>
#include <initializer_list>
#include <optional>

#include "app/kit/Theme.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/RectTransform.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Tween;
}

class OnBoardAnimation : public engine::Behaviour {
  public:
    engine::Handle<engine::RectTransform> targetTransform;
    engine::Handle<engine::SceneObject> firstPhaseCTA;
    engine::Handle<engine::RectTransform> targetSecondTransform;
    engine::Handle<engine::SceneObject> secondPhaseCTA;
    engine::Handle<engine::RectTransform> targetThirdTransform;
    engine::Handle<engine::SceneObject> thirdPhaseCTA;
    engine::Handle<engine::RectTransform> Shape0, Shape1, Shape2, Shape3, Shape4, Shape5;
    // The anchored y at which an arriving shape rests, and that of a parked shape.
    float finalPosY24 = -24;
    float finalPosY1047 = -1047;
    // The width of the shapes' container, read when the object starts.
    float canvasWidth = 0;
    // The last step's progress dots, all done: dark on the step's light card.
    static constexpr engine::Color progressDot = Theme::tealDeep;

    void Start() override;

    void OnboardFirstPhase();
    void OnboardSecondPhase();
    void OnboardThirdPhase();
    void FadeOutFirstPhase();
    void FadeOutSecondPhase();
    void FadeOutFinalPhase();
    void ResetAllTheAnimations();

  private:
    using Path = std::initializer_list<int>;
    using Next = std::function<void()>;

    // The container's width: the rectangle three levels above Shape0.
    float ContainerWidth() const;
    // The ends of the entrances and fade-outs, each started when the tween before it ends.
    void FirstPhaseElements();
    void FirstPhasePhoto();
    void FirstPhaseDetails();
    void FirstPhaseGender();
    void SecondPhaseElements();
    void SecondPhaseStatus();
    void ThirdPhaseElements();
    void ThirdPhaseTile(int tile);
    engine::Routine FadeOutRoutine(double waitSeconds, int phase);
    // Runs `next` when `tween` ends, or at once when there is no tween (a missing element).
    static void Then(engine::Tween* tween, Next next);
    Next Bound(void (OnBoardAnimation::*method)());
    void Bounce(engine::Handle<engine::RectTransform> shape, float restY);
};
