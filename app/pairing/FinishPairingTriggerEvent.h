#pragma once
// Receives the pairing animation's events.
#include "engine/anim/Animator.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"

class FinishPairingTriggerEvent : public engine::Behaviour {
  public:
    // The animation controller of the call-to-action button.
    engine::Handle<engine::Animator> ctaAnim;

    void FinishPair();
    void ChangeCTAText();
    // Shows the connecting text again, hides the connected and question texts, and turns the
    // call-to-action into "Pairing/cancel".
    void DoItAgain();
};
