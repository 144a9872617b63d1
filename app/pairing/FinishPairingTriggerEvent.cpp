/*
 * Awake ties four animation event names to handlers: three run methods here, the fourth goes
 * straight to the shared LandingManager. Handlers look their targets up when the event fires and
 * skip whatever is gone.
 */
#include "app/pairing/FinishPairingTriggerEvent.h"

#include "app/core/LxLocManager.h"
#include "app/startup/LandingManager.h"
#include "engine/core/Log.h"

void FinishPairingTriggerEvent::Awake() {
    // The callbacks hold a handle instead of `this`, so an event that fires after this behaviour
    // is gone does nothing.
    engine::Handle<FinishPairingTriggerEvent> self(this);
    auto call = [self](void (FinishPairingTriggerEvent::*fn)()) {
        return [self, fn] {
            if (auto* me = self.Get()) (me->*fn)();
        };
    };
    AddAnimationEvent("FinishPair", call(&FinishPairingTriggerEvent::FinishPair));
    AddAnimationEvent("ChangeCTAText", call(&FinishPairingTriggerEvent::ChangeCTAText));
    AddAnimationEvent("DoItAgain", call(&FinishPairingTriggerEvent::DoItAgain));
    AddAnimationEvent("FinishPairingEvent", [] {
        if (auto* landing = LandingManager::Instance.Get()) landing->FinishPairingEvent();
    });
}

void FinishPairingTriggerEvent::FinishPair() { engine::Log::Info("Animation trigger FinishPair"); }

void FinishPairingTriggerEvent::ChangeCTAText() {
    if (auto* anim = ctaAnim.Get()) anim->SetTrigger("changeText");
}

void FinishPairingTriggerEvent::DoItAgain() {
    auto* landing = LandingManager::Instance.Get();
    if (!landing) return;
    if (auto* text = landing->pairingConnectingText.Get()) text->enabled = true;
    // Hidden by a fully transparent colour; the labels stay enabled, so showing them again means
    // restoring a colour.
    for (auto* text : {landing->connectedText.Get(), landing->areYouText.Get()}) {
        if (text) text->color = engine::Color{0, 0, 0, 0};
    }
    if (auto* cta = landing->pairingCTAText.Get()) cta->SetText(LxLocManager::text("Pairing/cancel"));
}
