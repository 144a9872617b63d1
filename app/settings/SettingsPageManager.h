#pragma once
// The settings page's controller: the profile, the relationship and the pairing from the page.
// This file carries what the start-up and pairing flows call of it; the page itself is built
// with the settings subsystem.
#include "engine/core/Behaviour.h"
#include "engine/core/Handle.h"
#include "engine/core/SceneObject.h"

class SettingsPageManager : public engine::Behaviour {
  public:
    static inline engine::Handle<SettingsPageManager> Instance;

    void Awake() override { Instance = this; }

    // Re-initialises the page for the reloaded account: the add-partner button shows exactly
    // when the account has no partner, the unpair button exactly when it has one.
    void ReOpenSettings();
    engine::Handle<engine::SceneObject> addPartnerBtn;
    engine::Handle<engine::SceneObject> unpairBtn;
};
