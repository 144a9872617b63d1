#pragma once
// Receives the pairing animation's events: "FinishPair", "ChangeCTAText", "DoItAgain", and
// "FinishPairingEvent", which shows the paired screen.
#include "engine/anim/AnimationEventReceiver.h"
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class FinishPairingTriggerEvent : public engine::Behaviour, public engine::AnimationEventReceiver {
  public:
    void Awake() override;
    // The animation controller of the call-to-action button.
    engine::Handle<engine::Animator> ctaAnim;

    void FinishPair();
    void ChangeCTAText();
    // Shows the connecting text again, hides the connected and question texts, and turns the
    // call-to-action into "Pairing/cancel".
    void DoItAgain();
};
