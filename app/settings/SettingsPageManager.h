#pragma once
// The settings page's controller: the profile, the relationship and the pairing from the page.
// This file carries what the start-up and pairing flows call of it; the page itself is built
// with the settings subsystem.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Task.h"
#include "engine/ui/Button.h"

class SettingsPageManager : public engine::Behaviour {
  public:
    static inline engine::Handle<SettingsPageManager> Instance;
    // The page's unpair and add-partner buttons (one of them shows) and the unpair confirmation's
    // confirm button.
    engine::Handle<engine::SceneObject> unpairBtn;
    engine::Handle<engine::SceneObject> addPartnerBtn;
    engine::Handle<engine::Button> confirmUnpairButton;

    void Awake() override { Instance = this; }

    // The unpair confirmation: sends the unpair marker to the partner, then after 900 ms shows
    // the add-partner button instead of the unpair one, after 600 ms more unpairs this phone and
    // removes the settings page. Returns at once.
    void ConfirmUnpair();

  private:
    engine::Task<void> ConfirmUnpairTask();
};
