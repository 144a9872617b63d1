#pragma once
// The pairing protocol's controller. The chat reads `iSentPair` when it creates the couple's channel.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"

class PairingManager : public engine::Behaviour {
  public:
    static inline engine::Handle<PairingManager> Instance;
    // True on the phone that typed the partner's code in this app run.
    static inline bool iSentPair = false;

    void Awake() override {
        if (!Instance) Instance = this;
    }

    // The pairing sheet's pair button: joins the relation whose code the partner-code field holds.
    void Pairing(std::string /*partnerImgPath*/, engine::Handle<engine::Button> /*paringBtn*/) {}
    // Runs the protocol with `partnerDigitCode` in role `from` ("User" or "Partner").
    engine::Task<void> PairingTask(std::string /*partnerDigitCode*/, std::string /*partnerImgPath*/,
                                   std::string /*from*/) {
        co_return;
    }
    // The paired screen's close buttons.
    void FinishAll(engine::Handle<engine::Button> /*buttonToClose*/) {}
};
